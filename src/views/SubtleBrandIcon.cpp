#include "SubtleBrandIcon.h"

#include "display/Colors.h"
#include "model/WeatherModel.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// A line of the given width that lies wholly inside the shape it outlines.
QPen insidePen(const QColor &color, qreal width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

// A water drop standing on its round end, `height` tall, its point at the top, centred on `centre`.
QPainterPath dropOutline(QPointF centre, qreal height)
{
    const qreal radius = 0.34 * height;
    const QPointF apex(centre.x(), centre.y() - height / 2);
    const QPointF round(centre.x(), centre.y() + height / 2 - radius);
    // The sides leave the round end 60° from its top and bow outwards on their way to the point.
    const qreal angle = M_PI / 3;
    const QPointF right(round.x() + radius * std::sin(angle), round.y() - radius * std::cos(angle));
    const QPointF left(round.x() - radius * std::sin(angle), right.y());
    const QPointF alongCircle(-std::cos(angle) * 0.45 * radius, -std::sin(angle) * 0.45 * radius);
    const QPointF fromApex(0.18 * radius, 0.45 * radius);

    QPainterPath path(apex);
    path.cubicTo(apex + fromApex, right + alongCircle, right);
    path.arcTo(QRectF(round.x() - radius, round.y() - radius, 2 * radius, 2 * radius), 30, -240);
    path.cubicTo(left + QPointF(-alongCircle.x(), alongCircle.y()), apex + QPointF(-fromApex.x(), fromApex.y()), apex);
    path.closeSubpath();
    return path;
}

} // namespace

SubtleBrandIcon::SubtleBrandIcon(qreal size, bool outlineOnly, WeatherModel &model, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_outlineOnly(outlineOnly)
    , m_model(model)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The text look follows the setting and the picture's brightness.
    connect(&model.settings(), &StoredSettings::changed, this, [this](const QString &key) {
        if (key == Keys::textLook.name)
            update();
    });
    connect(&model, &WeatherModel::lightLookChanged, this, qOverload<>(&QWidget::update));
}

QSize SubtleBrandIcon::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return QSize(side, side);
}

void SubtleBrandIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(0, 0, m_size, m_size), m_outlineOnly, m_model.isLightLook());
}

void SubtleBrandIcon::paint(QPainter &painter, const QRectF &square, bool outlineOnly, bool light)
{
    const qreal s = square.width();
    const QPointF centre = square.center();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // Fill.
    QColor fill;
    if (outlineOnly)
        fill = withOpacity(Qt::black, 0.06);
    else
        fill = light ? withOpacity(Qt::white, 0.85) : withOpacity(Qt::black, 0.32);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(square, 0.225 * s, 0.225 * s);

    // Rim, one pixel wide, inside the square's edge.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(insidePen(withOpacity(accentBlue(), light ? 0.4 : 0.45), 1));
    painter.drawRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), 0.225 * s - 0.5, 0.225 * s - 0.5);

    // Glyph: the drop, and a ring with a dot 0.07 of the side below the centre.
    const QColor glyph = light ? deepBlue() : withOpacity(accentBlue(), 0.85);
    const qreal line = 0.035 * s;
    painter.setPen(insidePen(glyph, line));
    painter.drawPath(dropOutline(centre, 0.62 * s));

    const QPointF ringCentre = centre + QPointF(0, 0.07 * s);
    const qreal ringRadius = (0.26 * s - line) / 2;
    painter.drawEllipse(ringCentre, ringRadius, ringRadius);

    painter.setPen(Qt::NoPen);
    painter.setBrush(glyph);
    painter.drawEllipse(ringCentre, 0.045 * s, 0.045 * s);
    painter.restore();
}
