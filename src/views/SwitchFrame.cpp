/*
 * Builds the shared body of a segmented switch. Subclasses add segments in display order with
 * addSegment, then mark one with select by its index. The frame keeps every segment's text colour
 * in step with the model's light look. Painting draws the capsule background and rim behind the
 * row at the layer's opacity, and the segments paint themselves on top of it.
 */
#include "SwitchFrame.h"

#include "CapsulePainting.h"
#include "LayerOpacity.h"
#include "SwitchSegment.h"
#include "model/WeatherModel.h"

#include <QBoxLayout>
#include <QPainter>

SwitchFrame::SwitchFrame(WeatherModel &model, const QString &help, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_row(new QHBoxLayout(this))
{
    // The three-pixel margin keeps the rim visible around the segments. SetFixedSize holds the
    // frame at exactly the row's size hint, so the capsule hugs its segments.
    m_row->setContentsMargins(3, 3, 3, 3);
    m_row->setSpacing(2);
    m_row->setSizeConstraint(QLayout::SetFixedSize);
    setToolTip(help);
    setAccessibleName(help);
    // The text look follows the setting and the picture's brightness.
    connect(&model, &WeatherModel::lightLookChanged, this, &SwitchFrame::applyLook);
}

SwitchSegment *SwitchFrame::addSegment(const QString &text, const QString &objectName, qreal size, int h, int v)
{
    auto *segment = new SwitchSegment(text, size, h, v, this);
    segment->setObjectName(objectName);
    // A new segment takes the current look's colour at once; later look changes reach it through
    // applyLook.
    segment->setTextColour(CapsulePainting::foreground(m_model.isLightLook()));
    m_row->addWidget(segment, 0, Qt::AlignVCenter);
    m_segments.append(segment);
    return segment;
}

void SwitchFrame::select(qsizetype index)
{
    // Indexes follow the order in which segments were added, so a negative or too-large index
    // leaves every segment unselected.
    for (qsizetype i = 0; i < m_segments.size(); ++i)
        m_segments[i]->setSelected(i == index);
}

void SwitchFrame::applyLook()
{
    const QColor text = CapsulePainting::foreground(m_model.isLightLook());
    for (SwitchSegment *segment : std::as_const(m_segments))
        segment->setTextColour(text);
    // This repaints the frame's own capsule; each segment repaints itself only when its colour
    // really changed.
    update();
}

void SwitchFrame::paintEvent(QPaintEvent *)
{
    const bool light = m_model.isLightLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(LayerOpacity::of(this));
    CapsulePainting::paintBackground(painter, this, QRectF(rect()), light);
    CapsulePainting::paintRim(painter, QRectF(rect()), light);
}
