#pragma once

#include "TestSupport.h"
#include "model/WeatherModel.h"

#include <QColor>
#include <QImage>

#include <memory>

// A view's surroundings in two lines: the fakes, the fonts, en_US in UTC with the fake clock's
// fixed time, the stored settings over the in-memory store, and a model to preset.
struct UiFixture
{
    UiFixture();

    Fakes fakes;
    std::unique_ptr<WeatherModel> model;

    // The weather of tests/fixtures/forecast.json, at Berlin.
    void presetWeather();
    // A painting of one colour, chosen and shown; its live focus and zoom are the model's.
    void presetPicture(qint64 id, const QColor &colour, const QString &title = QStringLiteral("Harbour at Dusk"));

    static Painting painting(qint64 id, const QString &title);
    static QImage plainImage(const QColor &colour, QSize size = QSize(320, 200));
};
