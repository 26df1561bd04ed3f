#include "LookButton.h"

#include "CapsulePainting.h"
#include "Fonts.h"
#include "LayerOpacity.h"
#include "Symbols.h"
#include "desktop/FloatingLook.h"
#include "model/WeatherModel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr int paddingH = 12;
constexpr int paddingV = 6;
constexpr int spacing = 6;
// The symbol at the size of an 11-point semibold system glyph.
constexpr int symbolExtent = 12;

QFont labelFont()
{
    return digitFont(15, QFont::Bold);
}

} // namespace

LookButton::LookButton(WeatherModel &model, QWidget *parent)
    : QAbstractButton(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("lookButton"));
    setText(QStringLiteral("Look"));
    setFont(labelFont());
    setToolTip(QStringLiteral("Color and shade"));
    setAccessibleName(QStringLiteral("Look"));
    setAccessibleDescription(QStringLiteral("Color and shade"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCheckable(true);
    connect(&model, &WeatherModel::settingsChanged, this, qOverload<>(&QWidget::update));
    connect(&model, &WeatherModel::brightnessChanged, this, qOverload<>(&QWidget::update));
}

LookButton::LookButton(WeatherModel &model, FloatingLook &floating, bool bar, QWidget *parent)
    : LookButton(model, parent)
{
    setCheckable(false);
    connect(this, &LookButton::clicked, &floating, [&floating, bar] {
        if (floating.isOpen())
            floating.close();
        else
            floating.open(bar);
    });
}

QSize LookButton::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    const qreal width = symbolExtent + spacing + metrics.horizontalAdvance(text());
    return QSize(int(std::ceil(width)) + 2 * paddingH, int(std::ceil(metrics.height())) + 2 * paddingV);
}

bool LookButton::hitButton(const QPoint &pos) const
{
    return CapsulePainting::capsule(QRectF(rect())).contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void LookButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void LookButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void LookButton::paintEvent(QPaintEvent *)
{
    const bool light = m_model.isLightLook();
    const QRectF bounds(rect());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(LayerOpacity::of(this));
    CapsulePainting::paintBackground(painter, this, bounds, light, m_hover);
    CapsulePainting::paintRim(painter, bounds, light);

    const QColor colour = CapsulePainting::foreground(light);
    const QFontMetricsF metrics(labelFont());
    const qreal textWidth = metrics.horizontalAdvance(text());
    qreal x = (bounds.width() - (symbolExtent + spacing + textWidth)) / 2;
    painter.drawPixmap(QPointF(x, (bounds.height() - symbolExtent) / 2),
                       Symbols::pixmap(QStringLiteral("slider.horizontal.3"), symbolExtent, colour, devicePixelRatioF()));
    x += symbolExtent + spacing;
    painter.setFont(labelFont());
    painter.setPen(colour);
    painter.drawText(QRectF(x, 0, textWidth + 1, bounds.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
