#pragma once

#include "TestSupport.h"
#include "display/LocaleSource.h"

#include <QObject>
#include <QString>

#include <memory>

struct Painting;
class QColor;
class QImage;
class QWidget;
class StoredSettings;
class WeatherModel;

// What a view test needs, so that a view takes two lines: `UiFixture ui; LookSwitch view(ui.model());`.
// The fakes installed, the fonts registered, en_US in UTC, the clock standing at the forecast's
// time, the stored settings over the in-memory store, and a model holding the forecast, the
// quarter hours and a place from the fixtures (no picture until `showPicture`).
class UiFixture
{
public:
    UiFixture();
    ~UiFixture();

    Fakes fakes;

    StoredSettings &settings() const;
    WeatherModel &model() const { return *m_model; }

    // A picture chosen, loaded and shown: a plain image under painting 7, so that the picture
    // operations (focus, restyle, wallpaper) act.
    void showPicture();
    // The painting chosen, loaded and shown with this image, at the model's focus and zoom.
    void showPicture(const Painting &painting, const QImage &image);
    // A painting by Anna Ancher, 1890, of one colour.
    void showPicture(qint64 id, const QColor &colour, const QString &title = QStringLiteral("Harbour at Dusk"));
    static Painting painting(qint64 id, const QString &title);

    // The descendant with the name; a missing one ends the test run, naming it.
    template<typename T = QObject>
    static T *child(const QObject &root, const QString &name)
    {
        T *found = root.findChild<T *>(name);
        if (!found)
            qFatal("no %s named \"%s\"", T::staticMetaObject.className(), qPrintable(name));
        return found;
    }

    // One wheel notch (`notches` > 0 away from the user, scrolling up) over the middle of `widget`,
    // delivered as one from the window system: to the widget under the pointer, then on to its
    // parents while none takes it.
    static void turnWheel(QWidget *widget, int notches);

private:
    std::unique_ptr<WeatherModel> m_model;
    QLocale m_previousLocale;
    LocaleSource m_previousFormats = LocaleSource::current();
};
