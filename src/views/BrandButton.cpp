/*
 * Paints the brand mark in a fixed 40 by 40 square. When it has a frame callback, it also tracks
 * where the button sits in its window. Show, move, resize and hide events on the button, and move
 * and resize events on its ancestors below the window, all go through report. report gathers them
 * into one queued check and calls the callback only when the frame differs from the last one sent.
 * The destructor sends the empty rectangle if a non-empty frame was last sent, so the receiver is
 * not left holding an old region.
 */
#include "BrandButton.h"

#include "LayerOpacity.h"
#include "SubtleBrandIcon.h"
#include "model/WeatherModel.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int side = 40;

} // namespace

BrandButton::BrandButton(WeatherModel &model, FrameReport onMark, QWidget *parent)
    : QAbstractButton(parent)
    , m_model(model)
    , m_onMark(std::move(onMark))
{
    setObjectName(QStringLiteral("brandButton"));
    setToolTip(QStringLiteral("Open Pelmora"));
    setAccessibleName(QStringLiteral("Open Pelmora"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The light look is read afresh in each paint, so a repaint is enough when either it or the
    // text-look setting changes.
    connect(&model.settings(), &StoredSettings::changed, this, [this](const QString &key) {
        if (key == Keys::textLook.name)
            update();
    });
    connect(&model, &WeatherModel::lightLookChanged, this, qOverload<>(&QWidget::update));
}

BrandButton::~BrandButton()
{
    if (m_onMark && m_reported && !m_reported->isEmpty())
        m_onMark(QRect());
}

QSize BrandButton::sizeHint() const
{
    return QSize(side, side);
}

void BrandButton::setOutlineOnly(bool outlineOnly)
{
    m_outlineOnly = outlineOnly;
    update();
}

void BrandButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(LayerOpacity::of(this));
    SubtleBrandIcon::paint(painter, QRectF(0, 0, side, side), m_outlineOnly, m_model.isLightLook());
}

bool BrandButton::event(QEvent *event)
{
    if (m_onMark) {
        switch (event->type()) {
        case QEvent::Show:
            watchAncestors();
            // A show first puts the filters on the ancestors, then reports like a move.
            [[fallthrough]];
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
            report();
            break;
        default:
            break;
        }
    }
    return QAbstractButton::event(event);
}

bool BrandButton::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        report();
    // Returning false lets each ancestor still handle its own move or resize.
    return false;
}

void BrandButton::watchAncestors()
{
    // The walk stops at the window, because the frame is in window coordinates and moving the
    // window itself does not change it.
    for (QWidget *ancestor = parentWidget(); ancestor && !ancestor->isWindow(); ancestor = ancestor->parentWidget()) {
        // Removing before installing keeps repeated shows from stacking this filter on an
        // ancestor.
        ancestor->removeEventFilter(this);
        ancestor->installEventFilter(this);
    }
}

void BrandButton::report()
{
    // Layouts move the button and its ancestors one after another: report once they are done.
    if (m_reportQueued)
        return;
    m_reportQueued = true;
    // A zero delay runs after the events already queued. The context object drops the call if the
    // button is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_reportQueued = false;
        const QRect frame = isVisible() ? QRect(mapTo(window(), QPoint(0, 0)), size()) : QRect();
        // An empty frame before any report is skipped, since nothing was sent that would need
        // taking back.
        if (m_reported == frame || (!m_reported && frame.isEmpty()))
            return;
        m_reported = frame;
        m_onMark(frame);
    });
}
