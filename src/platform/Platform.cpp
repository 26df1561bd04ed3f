/*
 * Holds one instance of each platform service for the process. Each accessor returns the installed
 * service or, on first use, makes the real one and keeps it; the setters install a replacement,
 * usually a fake for tests. Once requireInstalledServices is called, reaching a service nobody
 * installed stops the program instead of making the real one, so tests cannot touch the real
 * system by accident.
 */
#include "Platform.h"

#include "platform/desktops/DesktopPictures.h"
#include "FreedesktopNotificationCenter.h"
#include "GeoClueLocationSource.h"
#include "HaarFaceDetector.h"
#include "IniSettingsStore.h"
#include "OnlineGeocoder.h"
#include "OutsideClickMonitor.h"
#include "PackagedData.h"
#include "QtScreens.h"
#include "SystemClock.h"
#include "WindowSystem.h"

namespace Platform {

namespace {

// Each slot owns its service; installing another destroys the previous one, so references handed
// out earlier must not be used after that.
std::unique_ptr<SettingsStore> g_settings;
std::unique_ptr<Clock> g_clock;
std::unique_ptr<LocationSource> g_location;
std::unique_ptr<Geocoder> g_geocoder;
std::unique_ptr<PackagedData> g_packagedData;
std::unique_ptr<NotificationCenter> g_notificationCenter;
std::unique_ptr<FaceDetector> g_faceDetector;
std::unique_ptr<Screens> g_screens;
std::unique_ptr<DesktopPictures> g_desktopPictures;
std::unique_ptr<WindowSystem> g_windowSystem;
std::unique_ptr<OutsideClickMonitor> g_outsideClickMonitor;

// Set by requireInstalledServices and never cleared here.
bool g_installedOnly = false;

// The installed service, or the real one made now by `make`.
template<typename Interface, typename Make>
Interface &orMade(std::unique_ptr<Interface> &slot, const char *name, Make make)
{
    // The real service is made only on the first call with an empty slot; later calls return that
    // same object.
    if (!slot) {
        // qFatal ends the program, so nothing is made in this mode.
        if (g_installedOnly)
            qFatal("No %s was installed: install a fake, or the real one on purpose, before using it.", name);
        slot = make();
    }
    return *slot;
}

// For services whose real implementation needs only a default constructor.
template<typename Interface, typename Default>
Interface &orDefault(std::unique_ptr<Interface> &slot, const char *name)
{
    return orMade(slot, name, [] { return std::make_unique<Default>(); });
}

} // namespace

SettingsStore &settings() { return orDefault<SettingsStore, IniSettingsStore>(g_settings, "settings store"); }
Clock &clock() { return orDefault<Clock, SystemClock>(g_clock, "clock"); }
LocationSource &location() { return orDefault<LocationSource, GeoClueLocationSource>(g_location, "location source"); }
Geocoder &geocoder() { return orDefault<Geocoder, OnlineGeocoder>(g_geocoder, "geocoder"); }
// The default PackagedData reads the share/pelmora folder beside the program's bin folder.
const PackagedData &packagedData() { return orDefault<PackagedData, PackagedData>(g_packagedData, "packaged data"); }
NotificationCenter &notificationCenter() { return orDefault<NotificationCenter, FreedesktopNotificationCenter>(g_notificationCenter, "notification center"); }
FaceDetector &faceDetector() { return orDefault<FaceDetector, HaarFaceDetector>(g_faceDetector, "face detector"); }
Screens &screens() { return orDefault<Screens, QtScreens>(g_screens, "screen list"); }

// These services pick their back-end for the running session through their own factories.
DesktopPictures &desktopPictures() { return orMade(g_desktopPictures, "desktop pictures back-end", DesktopPictures::forThisSession); }
WindowSystem &windowSystem() { return orMade(g_windowSystem, "window system", WindowSystem::forThisSession); }

OutsideClickMonitor &outsideClickMonitor() { return orMade(g_outsideClickMonitor, "outside-click monitor", OutsideClickMonitor::forThisSession); }

// Passing null empties the slot, so the next accessor call makes the real service again unless
// only installed services are allowed.
void setSettings(std::unique_ptr<SettingsStore> settings) { g_settings = std::move(settings); }
void setClock(std::unique_ptr<Clock> clock) { g_clock = std::move(clock); }
void setLocation(std::unique_ptr<LocationSource> location) { g_location = std::move(location); }
void setGeocoder(std::unique_ptr<Geocoder> geocoder) { g_geocoder = std::move(geocoder); }
void setPackagedData(std::unique_ptr<PackagedData> data) { g_packagedData = std::move(data); }
void setNotificationCenter(std::unique_ptr<NotificationCenter> center) { g_notificationCenter = std::move(center); }
void setFaceDetector(std::unique_ptr<FaceDetector> detector) { g_faceDetector = std::move(detector); }
void setScreens(std::unique_ptr<Screens> screens) { g_screens = std::move(screens); }
void setDesktopPictures(std::unique_ptr<DesktopPictures> pictures) { g_desktopPictures = std::move(pictures); }
void setWindowSystem(std::unique_ptr<WindowSystem> windows) { g_windowSystem = std::move(windows); }
void setOutsideClickMonitor(std::unique_ptr<OutsideClickMonitor> monitor) { g_outsideClickMonitor = std::move(monitor); }

// Call before any accessor that should not create the real service; a slot already filled keeps
// its service.
void requireInstalledServices() { g_installedOnly = true; }

} // namespace Platform
