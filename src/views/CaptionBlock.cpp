#include "CaptionBlock.h"

#include "Fonts.h"
#include "LineLabel.h"
#include "WeatherLine.h"
#include "pictures/Painting.h"

#include <QBoxLayout>

CaptionBlock::CaptionBlock(WeatherModel &model, StoredSettings &settings, BrandButton::FrameReport onMark, QWidget *parent)
    : QWidget(parent)
    , m_brand(new BrandButton(model, std::move(onMark), this))
    , m_texts(new QWidget(this))
    , m_title(new LineLabel(digitFont(19, QFont::Bold), 1, m_texts))
    , m_credit(new LineLabel(displayFont(13, QFont::Normal), 0.8, m_texts))
    , m_weatherLine(new WeatherLine(model, settings, this))
{
    m_title->setObjectName(QStringLiteral("captionTitle"));
    m_credit->setObjectName(QStringLiteral("captionCredit"));
    m_weatherLine->setObjectName(QStringLiteral("weatherLine"));

    auto *lines = new QVBoxLayout(m_texts);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(1);
    // Each line as wide as its text: unaligned, the narrower line's width would bound the other.
    lines->addWidget(m_title, 0, Qt::AlignLeft);
    lines->addWidget(m_credit, 0, Qt::AlignLeft);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    // Stretch 1 gives the text block the row's spare width while the button keeps its fixed size.
    row->addWidget(m_brand, 0, Qt::AlignVCenter);
    row->addWidget(m_texts, 1, Qt::AlignVCenter);

    auto *weatherLine = new QHBoxLayout;
    // The 2 on the left is an indent for the weather line alone.
    weatherLine->setContentsMargins(2, 0, 0, 0);
    weatherLine->addWidget(m_weatherLine);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(26);
    stack->addLayout(row);
    stack->addLayout(weatherLine);
}

void CaptionBlock::setCaption(const Painting &painting, Content content)
{
    // BrandOnly hides the texts and the weather line. Full shows the texts only.
    // FullWithWeatherLine shows both.
    m_texts->setVisible(content != Content::BrandOnly);
    m_weatherLine->setVisible(content == Content::FullWithWeatherLine);
    m_title->setText(painting.title);
    m_credit->setText(painting.creditLine());
}
