#pragma once

#include "BrandButton.h"

#include <QWidget>

class LayerLabel;
class QBoxLayout;
struct Painting;

// The caption of the picture at the bottom left of the weather column: the brand button beside
// the picture's title and credit, and under them, in the Simple mode, the one-line weather.
class CaptionBlock : public QWidget
{
    Q_OBJECT

public:
    enum class Content { Full, FullWithWeatherLine, BrandOnly };

    CaptionBlock(WeatherModel &model, BrandButton::FrameReport onMark, QWidget *parent = nullptr);

    BrandButton *brandButton() const { return m_brand; }
    // The one-line weather shown under the caption in the Simple mode.
    void setWeatherLine(QWidget *line);

    void setCaption(const Painting &painting, Content content);

private:
    BrandButton *m_brand;
    QWidget *m_texts;
    LayerLabel *m_title;
    LayerLabel *m_credit;
    QBoxLayout *m_weatherLineBox;
    QWidget *m_weatherLine = nullptr;
};
