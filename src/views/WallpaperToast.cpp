/*
 * Shows the wallpaper note as a capsule that slides down from the parent's top edge and back up,
 * driven by two spring-eased animations. One animation tracks how far in the capsule is (the
 * presence, 0 to 1) and the other tracks its width. setNote starts either or both of them. Each
 * value change of either calls place, which takes the size from the width and the font, takes the
 * position from the presence, and repaints. The widget shows and raises itself when a slide
 * starts, and hides itself once a slide ends at presence 0.
 */
#include "WallpaperToast.h"

#include "AnimationTimes.h"
#include "CapsulePainting.h"
#include "Fonts.h"
#include "ViewBackdrop.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal topMargin = 20;
constexpr qreal horizontalPadding = 16;
constexpr qreal verticalPadding = 10;

// A critically damped spring of response 0.5 s: x(t) = 1 − (1 + ωt)·e^(−ωt), ω = 2π / 0.5, over
// its first second, after which it is within 0.0001 of rest; the note's animations run it over
// their own length.
constexpr qreal springSeconds = 1;

// Progress of 1 or more returns exactly 1, so the slide ends at rest. At 0.5, ωt = 2π, so x = 1 −
// (1 + 2π)·e^(−2π) ≈ 1 − 7.28 × 0.0019 ≈ 0.986: the capsule is nearly in place halfway through.
qreal spring(qreal progress)
{
    constexpr qreal omega = 2 * M_PI / 0.5;
    if (progress >= 1)
        return 1;
    const qreal t = progress * springSeconds;
    return 1 - (1 + omega * t) * std::exp(-omega * t);
}

QEasingCurve springCurve()
{
    QEasingCurve curve;
    curve.setCustomType(spring);
    return curve;
}

QFont noteFont()
{
    return displayFont(14, QFont::DemiBold);
}

qreal capsuleWidth(const QString &note)
{
    return QFontMetricsF(noteFont()).horizontalAdvance(note) + 2 * horizontalPadding;
}

} // namespace

WallpaperToast::WallpaperToast(const ViewBackdrop &backdrop, QWidget *parent)
    : QWidget(parent)
    , m_backdrop(backdrop)
{
    setObjectName(QStringLiteral("wallpaperToast"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Both animations share the duration and the curve, so a new note's width change and its slide
    // in move together.
    for (QVariantAnimation *animation : {&m_presence, &m_width}) {
        animation->setDuration(int(AnimationTimes::current().note.count()));
        animation->setEasingCurve(springCurve());
        connect(animation, &QVariantAnimation::valueChanged, this, &WallpaperToast::place);
    }
    // Hiding only after a slide out has ended keeps the capsule visible while it leaves.
    connect(&m_presence, &QVariantAnimation::finished, this, [this] {
        if (presence() <= 0)
            hide();
    });
    m_presence.setStartValue(0.0);
    // With an end value of 0, the first setNote reads the note as not yet shown.
    m_presence.setEndValue(0.0);
    hide();
}

qreal WallpaperToast::presence() const
{
    return m_presence.currentValue().toReal();
}

qreal WallpaperToast::widthNow() const
{
    return m_width.currentValue().toReal();
}

void WallpaperToast::setNote(const std::optional<QString> &note)
{
    // This reads the last request rather than the current value, so a note still sliding in counts
    // as shown.
    const bool wasShown = m_presence.endValue().toReal() > 0;
    if (note) {
        // A note replacing a shown one reshapes from the width it has now. A first note starts at
        // its own width, so only the slide moves.
        const qreal from = wasShown ? widthNow() : capsuleWidth(*note);
        m_note = *note;
        setAccessibleName(m_note);
        m_width.stop();
        m_width.setStartValue(from);
        m_width.setEndValue(capsuleWidth(m_note));
        m_width.start();
    }
    const qreal target = note ? 1.0 : 0.0;
    // When the direction is unchanged, such as a second note while one is shown, only the width
    // animation runs and the capsule just needs placing.
    if ((target > 0) == wasShown) {
        place();
        return;
    }
    // A slide under way turns back from where it is instead of jumping to an end.
    const qreal from = presence();
    m_presence.stop();
    m_presence.setStartValue(from);
    m_presence.setEndValue(target);
    m_presence.start();
    show();
    raise();
}

QSize WallpaperToast::sizeHint() const
{
    // The height comes from the font alone. The width is the animated one, rounded up.
    const qreal height = QFontMetricsF(noteFont()).height() + 2 * verticalPadding;
    return QSize(int(std::ceil(widthNow())), int(std::ceil(height)));
}

void WallpaperToast::place()
{
    if (!parentWidget())
        return;
    const QSize size = sizeHint();
    // Out of sight above the top edge at presence 0, 20 below it at 1.
    const qreal y = -size.height() + presence() * (topMargin + size.height());
    // The capsule is centred across the parent: a parent 800 wide and a capsule 201 wide give x =
    // round(299.5) = 300.
    setGeometry(QRect(QPoint(int(std::round((parentWidget()->width() - size.width()) / 2.0)), int(std::round(y))), size));
    update();
}

void WallpaperToast::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The capsule fades together with the slide.
    painter.setOpacity(std::clamp(presence(), 0.0, 1.0));
    const QRectF capsule(rect());
    m_backdrop.paintMaterial(painter, this, CapsulePainting::capsule(capsule), ViewBackdrop::Scheme::Dark);

    const QFontMetricsF metrics(noteFont());
    painter.setPen(Qt::white);
    painter.setFont(noteFont());
    // While the width is still growing toward the note's width, the text is cut with an ellipsis
    // to what the capsule holds.
    const QString shown = metrics.elidedText(m_note, Qt::ElideRight, capsule.width() - 2 * horizontalPadding);
    painter.drawText(QPointF(horizontalPadding, verticalPadding + metrics.ascent()), shown);
}
