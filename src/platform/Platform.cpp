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

namespace Platform {

namespace {

std::unique_ptr<SettingsStore> g_settings;
std::unique_ptr<Clock> g_clock;
std::unique_ptr<LocationSource> g_location;
std::unique_ptr<Geocoder> g_geocoder;
std::unique_ptr<PackagedData> g_packagedData;
std::unique_ptr<NotificationCenter> g_notificationCenter;
std::unique_ptr<FaceDetector> g_faceDetector;
std::unique_ptr<Screens> g_screens;
std::unique_ptr<DesktopPictures> g_desktopPictures;
std::unique_ptr<OutsideClickMonitor> g_outsideClickMonitor;

template<typename Interface, typename Default>
Interface &orDefault(std::unique_ptr<Interface> &slot)
{
    if (!slot)
        slot = std::make_unique<Default>();
    return *slot;
}

} // namespace

SettingsStore &settings() { return orDefault<SettingsStore, IniSettingsStore>(g_settings); }
Clock &clock() { return orDefault<Clock, SystemClock>(g_clock); }
LocationSource &location() { return orDefault<LocationSource, GeoClueLocationSource>(g_location); }
Geocoder &geocoder() { return orDefault<Geocoder, OnlineGeocoder>(g_geocoder); }
const PackagedData &packagedData() { return orDefault<PackagedData, PackagedData>(g_packagedData); }
NotificationCenter &notificationCenter() { return orDefault<NotificationCenter, FreedesktopNotificationCenter>(g_notificationCenter); }
FaceDetector &faceDetector() { return orDefault<FaceDetector, HaarFaceDetector>(g_faceDetector); }
Screens &screens() { return orDefault<Screens, QtScreens>(g_screens); }

DesktopPictures &desktopPictures()
{
    if (!g_desktopPictures)
        g_desktopPictures = DesktopPictures::forThisSession();
    return *g_desktopPictures;
}

OutsideClickMonitor &outsideClickMonitor()
{
    if (!g_outsideClickMonitor)
        g_outsideClickMonitor = OutsideClickMonitor::forThisSession();
    return *g_outsideClickMonitor;
}

void setSettings(std::unique_ptr<SettingsStore> settings) { g_settings = std::move(settings); }
void setClock(std::unique_ptr<Clock> clock) { g_clock = std::move(clock); }
void setLocation(std::unique_ptr<LocationSource> location) { g_location = std::move(location); }
void setGeocoder(std::unique_ptr<Geocoder> geocoder) { g_geocoder = std::move(geocoder); }
void setPackagedData(std::unique_ptr<PackagedData> data) { g_packagedData = std::move(data); }
void setNotificationCenter(std::unique_ptr<NotificationCenter> center) { g_notificationCenter = std::move(center); }
void setFaceDetector(std::unique_ptr<FaceDetector> detector) { g_faceDetector = std::move(detector); }
void setScreens(std::unique_ptr<Screens> screens) { g_screens = std::move(screens); }
void setDesktopPictures(std::unique_ptr<DesktopPictures> pictures) { g_desktopPictures = std::move(pictures); }
void setOutsideClickMonitor(std::unique_ptr<OutsideClickMonitor> monitor) { g_outsideClickMonitor = std::move(monitor); }

} // namespace Platform
