#pragma once

#include "model/StoredSettings.h"
#include "pictures/ArtShade.h"
#include "pictures/ArtStyle.h"
#include "pictures/FocusOverrides.h"
#include "pictures/Painting.h"
#include "pictures/PhotoFolder.h"
#include "pictures/PicturePipeline.h"
#include "pictures/WallpaperController.h"
#include "pictures/WeatherMatch.h"
#include "platform/Coordinate.h"
#include "weather/WeatherValues.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QSet>

#include <optional>

class QTimer;

// The one model of the application: the weather where the user is, the status line and the picture
// now shown. Views observe it and call its operations; the settings it follows are read and written
// through StoredSettings, and a change of those that decide the picture or its style brings the
// picture in line by itself. Main thread only.
class WeatherModel : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString place READ place WRITE setPlace NOTIFY placeChanged)
    Q_PROPERTY(std::optional<Overview> overview READ overview WRITE setOverview NOTIFY overviewChanged)
    Q_PROPERTY(QList<ForecastSlot> slots READ slots WRITE setSlots NOTIFY slotsChanged)
    Q_PROPERTY(std::optional<Painting> painting READ painting WRITE setPainting NOTIFY paintingChanged)
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(QPointF focus READ focus WRITE setFocusPoint NOTIFY focusChanged)
    Q_PROPERTY(std::optional<Shown> shown READ shown WRITE setShown NOTIFY shownChanged)
    Q_PROPERTY(double brightness READ brightness WRITE setBrightness NOTIFY brightnessChanged)
    Q_PROPERTY(double zoom READ zoom WRITE setZoom NOTIFY zoomChanged)
    Q_PROPERTY(bool focusIsCustom READ focusIsCustom WRITE setFocusIsCustom NOTIFY focusIsCustomChanged)
    Q_PROPERTY(QImage styled READ styled WRITE setStyled NOTIFY styledChanged)
    Q_PROPERTY(QString status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(std::optional<QString> wallpaperNote READ wallpaperNote NOTIFY wallpaperNoteChanged)
    // The rain outlook sentence, read from the slots.
    Q_PROPERTY(QString rainSummary READ rainSummary NOTIFY slotsChanged)

    // The text look: dark text on a light picture. "textLook" decides, or in "auto" the picture's
    // brightness.
    Q_PROPERTY(bool lightLook READ isLightLook NOTIFY lightLookChanged)

public:
    // What the picture views display.
    struct Shown
    {
        qint64 id = 0;
        QImage image;
        QPointF focus{0.5, 0.5};
        double zoom = 1.0;
        Painting painting;
    };

    // The program's model, over the program's settings.
    static WeatherModel &shared();

    explicit WeatherModel(StoredSettings &settings, QObject *parent = nullptr);

    StoredSettings &settings() const { return m_settings; }

    void start();
    bool isStarted() const { return m_timer != nullptr; }
    QCoro::Task<> timerFired();
    QCoro::Task<> applyLocation(Coordinate coordinate);
    QCoro::Task<> refresh();
    // True when the typed city was found and a refresh ran.
    QCoro::Task<bool> useManualCity();

    // Chooses the picture for now and, when it changed or is not loaded, loads, focuses, measures
    // and styles it in the background. Returns at once. A written setting that decides the picture
    // asks for this once at the end of the turn of the event loop; a call in between answers it.
    void refreshPicture();
    // Styles the loaded image of the chosen picture again in the stored colour style, off the main
    // thread. Nothing happens while the chosen picture's image is still loading: it is styled
    // when it arrives. A written style asks for this as a written picture setting does.
    void restyle();
    // No shade, Pelmora's layer in full, and the Original colours. The style is written, and the
    // picture styled again, only when it was not Original already.
    void resetLook();
    // Adds the artists to the chosen ones, or removes them, and refreshes the picture.
    void setMyArtists(const QStringList &ids, bool add);
    void toggleFavorite(const QString &id);
    // Adds or removes one chosen artist and shows another work of theirs.
    void toggleMyArtist(const QString &id);
    // Forgets the preview of the artist last toggled and shows the picture for now without it.
    void clearArtistPreview();
    std::optional<Painting> artistPreview() const { return m_artistPreview; }
    // Posts a rain alert when rain starts within half an hour, alerts are on, and the last alert
    // is more than two hours old.
    void checkRainAlert(const QList<ForecastSlot> &newSlots);
    QString rainSummary() const;
    // Puts the picture shown on every screen's desktop, or, per display, the pictures for the
    // next offsets on the other screens. Returns at once; a note tells how it went. Asked before
    // any picture is shown, it is done when the first one is.
    void setWallpaper();
    // Gives the screens the user's own pictures back and stops setting new ones.
    QCoro::Task<> turnWallpaperOff();
    // The id of the picture last put on the desktop.
    std::optional<qint64> lastWallpaperID() const { return m_lastWallpaperID; }
    // The picture and wallpaper work under way, for those who wait on it.
    const PicturePipeline &pipeline() const { return m_pipeline; }
    const WallpaperController &wallpaperController() const { return m_wallpaper; }

    // Moves and zooms the current picture and remembers both for it; each position slider passes
    // only its own value.
    void setFocus(std::optional<double> x, std::optional<double> y, std::optional<double> zoom);
    // Forgets the current picture's saved focus and zoom, and finds its focus again.
    void resetFocus();
    const FocusOverrides &focusOverrides() const { return m_focusOverrides; }

    bool isLightLook() const;
    // The shade over the picture in the stored strengths and the text look now.
    ArtShade shade(bool textBands) const;
    static QSet<QString> artistSet(const QString &stored);
    QSet<QString> myArtistSet() const { return artistSet(m_settings.value(Keys::myArtists)); }
    QSet<QString> favoriteArtistSet() const { return artistSet(m_settings.value(Keys::favoriteArtists)); }

    std::optional<Coordinate> location() const { return m_location; }

    static const QString findingYouStatus;
    static const QString loadFailedStatus;
    static const QString locationOffStatus;

    QString place() const { return m_place; }
    std::optional<Overview> overview() const { return m_overview; }
    QList<ForecastSlot> slots() const { return m_slots; }
    std::optional<Painting> painting() const { return m_painting; }
    QImage image() const { return m_image; }
    QPointF focus() const { return m_focus; }
    std::optional<Shown> shown() const { return m_shown; }
    double brightness() const { return m_brightness; }
    double zoom() const { return m_zoom; }
    bool focusIsCustom() const { return m_focusIsCustom; }
    QImage styled() const { return m_styled; }
    QString status() const { return m_status; }
    std::optional<QString> wallpaperNote() const { return m_wallpaper.note(); }

    void setPlace(const QString &place);
    void setOverview(const std::optional<Overview> &overview);
    void setSlots(const QList<ForecastSlot> &slots);
    void setPainting(const std::optional<Painting> &painting);
    // The image of the chosen painting. Once styled, image() holds only a reduced copy of a
    // large one (the styled image is the full picture).
    void setImage(const QImage &image);
    void setFocusPoint(QPointF focus);
    void setShown(const std::optional<Shown> &shown);
    void setBrightness(double brightness);
    void setZoom(double zoom);
    void setFocusIsCustom(bool custom);
    void setStyled(const QImage &styled);
    void setStatus(const QString &status);

    // The weather words of the forecast now; nothing without a forecast.
    std::optional<WeatherMatch::Now> weatherNow() const;
    // The browse offset, plus the hour when the picture changes hourly.
    qint64 pictureIndex() const;
    // The picture for now, or `offset` pictures on (the next one, the other screens).
    std::optional<Painting> choosePicture(qint64 offset) const;

Q_SIGNALS:
    void placeChanged();
    void overviewChanged();
    void slotsChanged();
    void paintingChanged();
    void imageChanged();
    void focusChanged();
    void shownChanged();
    void brightnessChanged();
    void zoomChanged();
    void focusIsCustomChanged();
    void styledChanged();
    void statusChanged();
    void wallpaperNoteChanged();
    // Our picture reached the desktop: what stands over the wallpaper follows it.
    void wallpaperSet();
    // Our wallpaper is off: nothing of ours stays on the desktop.
    void wallpaperTurnedOff();
    void lightLookChanged();

private:
    void resetOffsetOnNewDay();
    // Follows a written setting: the picture, its style, the text look, and what turning a
    // setting on asks for at once.
    void settingWritten(const QString &key);
    void followUpLater();
    void announceLightLook();
    bool demoPlacePresent() const;
    void handleLocationUpdate(Coordinate coordinate);
    QCoro::Task<> handleLocationFailure();
    QCoro::Task<> refreshPictureOnceListed(QString folder);
    // The choice of refreshPicture once the photo folder is listed.
    void loadChosenPicture();
    QCoro::Task<> loadPicture(Painting painting);
    QCoro::Task<> styleInBackground(Painting painting, QImage image, ArtStyle style);
    QCoro::Task<> restyleReloaded(Painting painting);
    void applyStyled(const PicturePipeline::Styled &styled);
    QCoro::Task<> detectFocusAgain(Painting painting, QImage image, bool reduced);
    // Whether the image is the chosen painting's own (not the previous picture's, kept while the
    // chosen one loads).
    bool imageIsOfChosenPainting() const;
    void wallpaperWasSet(qint64 pictureId);

    StoredSettings &m_settings;
    FocusOverrides m_focusOverrides;
    PicturePipeline m_pipeline;
    WallpaperController m_wallpaper;

    QString m_place;
    std::optional<Overview> m_overview;
    QList<ForecastSlot> m_slots;
    std::optional<Painting> m_painting;
    QImage m_image;
    // The painting whose image m_image is.
    std::optional<Painting> m_imagePainting;
    // m_image is only a reduced copy of the loaded picture: the full one is read again when needed.
    bool m_imageReduced = false;
    QPointF m_focus{0.5, 0.5};
    std::optional<Shown> m_shown;
    double m_brightness = 0.3;
    double m_zoom = 1.0;
    bool m_focusIsCustom = false;
    QImage m_styled;
    QString m_status;

    // The user's photos that could not be read in this run: the choice passes over them.
    QSet<qint64> m_unreadablePhotos;
    // The photo folder's listing, kept for the choice.
    mutable PhotoFolder m_photos;
    std::optional<Painting> m_artistPreview;
    int m_artistTurn = 0;
    std::optional<qint64> m_lastWallpaperID;
    // A wallpaper was asked for before there was a picture to put on the desktop.
    bool m_wallpaperAwaitsPicture = false;

    std::optional<Coordinate> m_location;
    QTimer *m_timer = nullptr;

    // What the settings written in this turn of the event loop ask for at its end.
    bool m_refreshPending = false;
    bool m_restylePending = false;
    bool m_followUpQueued = false;
    bool m_lightLook = false;
};

Q_DECLARE_METATYPE(std::optional<WeatherModel::Shown>)
