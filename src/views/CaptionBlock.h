#pragma once

#include "BrandButton.h"

#include <QWidget>

class LineLabel;
class StoredSettings;
class WeatherLine;
struct Painting;

// The caption of the picture at the bottom left of the weather column: the brand button beside
// the picture's title and credit, and under them, in the Simple mode, the one-line weather.
class CaptionBlock : public QWidget
{
    Q_OBJECT

public:
    enum class Content { Full, FullWithWeatherLine, BrandOnly };

    CaptionBlock(WeatherModel &model, StoredSettings &settings, BrandButton::FrameReport onMark, QWidget *parent = nullptr);

    BrandButton *brandButton() const { return m_brand; }

    void setCaption(const Painting &painting, Content content);

private:
    BrandButton *m_brand;
    QWidget *m_texts;
    LineLabel *m_title;
    LineLabel *m_credit;
    WeatherLine *m_weatherLine;
};
