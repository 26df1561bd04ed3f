/*
 * Lays out the picture row as a button with a gap on the left, then the title and details, then a
 * chevron; paintEvent draws the thumbnail in that gap. setPicture updates the texts every time,
 * but rescales the image only when its cache key changes, and keeps the scaled copy. paintEvent
 * clips that copy into a rounded square, placed by thumbnailRect, or fills a pale square when
 * there is no copy. A faint rim is drawn over either one.
 */
#include "PanelPicture.h"

#include "display/Colors.h"
#include "views/Fonts.h"
#include "views/LineLabel.h"
#include "views/Symbols.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int thumbnailSide = 40;
constexpr qreal thumbnailRadius = 8;
constexpr int verticalPadding = 10;

} // namespace

PanelPicture::PanelPicture(QWidget *parent)
    : QAbstractButton(parent)
    , m_title(new LineLabel(digitFont(14, QFont::DemiBold), 1, this))
    , m_details(new LineLabel(displayFont(11.5, QFont::Normal), 0.7, this))
{
    setObjectName(QStringLiteral("pictureRow"));
    setCursor(Qt::PointingHandCursor);
    m_title->setObjectName(QStringLiteral("pictureTitle"));
    m_details->setObjectName(QStringLiteral("pictureDetails"));
    // The details line keeps its height when empty.
    m_details->setMinimumHeight(m_details->sizeHint().height());

    auto *chevron = new QLabel(this);
    chevron->setObjectName(QStringLiteral("pictureChevron"));
    chevron->setPixmap(Symbols::pixmap(QStringLiteral("chevron.right"), 11, withOpacity(Qt::white, 0.5), devicePixelRatioF()));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    // Aligned, so that the shorter line does not hold the longer one to its width.
    texts->addWidget(m_title, 0, Qt::AlignLeft);
    texts->addWidget(m_details, 0, Qt::AlignLeft);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, verticalPadding, 0, verticalPadding);
    row->setSpacing(10);
    // The thumbnail is painted in this room (a spacer takes no spacing after it).
    row->addSpacing(thumbnailSide + row->spacing());
    row->addLayout(texts);
    row->addStretch();
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    // The row is never shorter than the thumbnail plus the padding above and below: 40 + 2 × 10 =
    // 60.
    setMinimumHeight(thumbnailSide + 2 * verticalPadding);
}

void PanelPicture::setPicture(const std::optional<Painting> &painting, const QImage &image)
{
    // Without a painting, a fixed title shows and the details line is emptied; its minimum height
    // keeps the row steady.
    m_title->setText(painting ? painting->title : QStringLiteral("Today's painting"));
    m_details->setText(painting ? painting->artist + QStringLiteral(" · ") + painting->date : QString());
    // A null QImage has cache key 0, and m_imageKey starts at 0, so a null image on the first call
    // returns here with the thumbnail still empty.
    if (image.cacheKey() == m_imageKey)
        return;
    m_imageKey = image.cacheKey();
    const qreal ratio = devicePixelRatioF();
    // Scaled in device pixels and expanded to cover the square. For example, a 200×100 image at
    // ratio 2 becomes 160×80: the short side fills 80 device pixels and the long side overflows,
    // to be clipped when painting.
    m_thumbnail = image.isNull() ? QImage()
                                 : image.scaled(QSize(thumbnailSide, thumbnailSide) * ratio, Qt::KeepAspectRatioByExpanding,
                                                Qt::SmoothTransformation);
    // With the ratio set, deviceIndependentSize reports 80×40 logical pixels for that example,
    // which is what paintEvent lays out.
    m_thumbnail.setDevicePixelRatio(ratio);
    update();
}

QRect PanelPicture::thumbnailRect() const
{
    // Vertically centred at the left edge. The row's zero left margin puts it inside the reserved
    // gap.
    return QRect(0, (height() - thumbnailSide) / 2, thumbnailSide, thumbnailSide);
}

void PanelPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame = thumbnailRect();
    QPainterPath shape;
    shape.addRoundedRect(frame, thumbnailRadius, thumbnailRadius);
    if (m_thumbnail.isNull()) {
        painter.fillPath(shape, withOpacity(Qt::white, 0.1));
    } else {
        // Filling the square, the overflow cut away.
        const QSizeF covering = m_thumbnail.deviceIndependentSize();
        // Centring the image on the frame makes the overflow equal on both sides: an 80×40 image
        // on the 40 square spills 20 left and 20 right.
        const QRectF target(frame.center() - QPointF(covering.width() / 2, covering.height() / 2), covering);
        painter.save();
        painter.setClipPath(shape);
        painter.drawImage(target, m_thumbnail);
        painter.restore();
    }
    QPainterPath rim;
    // Inset by half a pixel so the 1-pixel pen falls wholly inside the frame, with the radius
    // shrunk to match.
    rim.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), thumbnailRadius - 0.5, thumbnailRadius - 0.5);
    painter.setPen(QPen(withOpacity(Qt::white, 0.2), 1));
    painter.drawPath(rim);
}
