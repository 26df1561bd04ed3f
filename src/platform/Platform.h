#pragma once

#include <memory>

class Clock;
class FaceDetector;
class DesktopPictures;
class Geocoder;
class LocationSource;
class NotificationCenter;
class OutsideClickMonitor;
class PackagedData;
class Screens;
class SettingsStore;
class WindowSystem;

// The platform services the rest of the program reaches. The program uses the Linux back-ends,
// created on first use; tests install fakes before anything asks.
namespace Platform {

SettingsStore &settings();
Clock &clock();
LocationSource &location();
Geocoder &geocoder();
const PackagedData &packagedData();
NotificationCenter &notificationCenter();
// Worker threads use it: take the reference on the main thread first.
FaceDetector &faceDetector();
Screens &screens();
DesktopPictures &desktopPictures();
// Need a QGuiApplication.
WindowSystem &windowSystem();
OutsideClickMonitor &outsideClickMonitor();

void setSettings(std::unique_ptr<SettingsStore> settings);
void setClock(std::unique_ptr<Clock> clock);
void setLocation(std::unique_ptr<LocationSource> location);
void setGeocoder(std::unique_ptr<Geocoder> geocoder);
void setPackagedData(std::unique_ptr<PackagedData> data);
void setNotificationCenter(std::unique_ptr<NotificationCenter> center);
void setFaceDetector(std::unique_ptr<FaceDetector> detector);
void setScreens(std::unique_ptr<Screens> screens);
void setDesktopPictures(std::unique_ptr<DesktopPictures> pictures);
void setWindowSystem(std::unique_ptr<WindowSystem> windows);
void setOutsideClickMonitor(std::unique_ptr<OutsideClickMonitor> monitor);

// From now on a service asked for before one was installed stops the program with its name,
// instead of quietly making the real one: tests call this so that a fake they forgot cannot let
// them reach the computer's location, desktop or notifications.
void requireInstalledServices();

} // namespace Platform
