/*
 * Paints the tray panel's backdrop: a translucent material, the model's picture blurred to the
 * widget's device-pixel size at 0.9 opacity, and a dark vertical gradient over both. follow() runs
 * when the model's image changes and on resize, and it starts blur() only when the picture's cache
 * key or the pixel size differs from the last request. blur() runs the static blurred() through
 * QtConcurrent and keeps the result only if the widget still exists and no newer request has
 * raised the generation. blurred() crops the picture to cover the size, then makes three passes,
 * each a horizontal and a vertical box blur.
 */
#include "PanelBackdrop.h"

#include "model/WeatherModel.h"

#include <QCoroFuture>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QtConcurrent>

#include <cmath>
#include <vector>

namespace {

constexpr qreal pictureOpacity = 0.9;
// Alpha rises from 0.5 at the top to 0.86 at the bottom, so the lower part is darker.
const QColor gradientTop = QColor::fromRgbF(0.03f, 0.05f, 0.11f, 0.5f);
const QColor gradientBottom = QColor::fromRgbF(0.03f, 0.05f, 0.11f, 0.86f);
// The material: a dark glass, translucent where a compositor shows what lies beneath.
const QColor material = QColor::fromRgbF(0.09f, 0.1f, 0.12f, 0.78f);

// The widths of three box blurs whose sequence approximates a Gaussian of deviation sigma.
std::vector<int> boxWidths(qreal sigma)
{
    constexpr int passes = 3;
    // With sigma 10: 12·100/3+1 = 401, its root floors to 20, which is even, so lower is 19 and
    // upper 21.
    int lower = int(std::floor(std::sqrt(12 * sigma * sigma / passes + 1)));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    // Chosen so the variances of the three boxes add up to that of the Gaussian; with sigma 10 it
    // is (1200−1083−228−9)/(−80) = 1.5, rounding to 2, so the widths are 19, 19, 21.
    const int lowerCount = int(std::lround((12 * sigma * sigma - passes * lower * lower - 4 * passes * lower - 3 * passes)
                                           / (-4.0 * lower - 4)));
    std::vector<int> widths;
    for (int i = 0; i < passes; ++i)
        widths.push_back(i < lowerCount ? lower : upper);
    return widths;
}

// One box blur of `radius` along lines of `length` pixels, `step` pixels apart inside a line;
// what lies beyond the ends counts as transparent.
void boxLine(QRgb *line, int length, qsizetype step, int radius, std::vector<QRgb> &copy)
{
    // The line is overwritten in place while the window still needs the old values, so these are
    // read from the copy.
    for (int i = 0; i < length; ++i)
        copy[size_t(i)] = line[i * step];
    const int window = 2 * radius + 1;
    int sum[4] = {0, 0, 0, 0};
    auto add = [&](int i, int sign) {
        // Indices outside the line add nothing while the divisor stays the full window, which is
        // why the edges fade toward transparent.
        if (i < 0 || i >= length)
            return;
        const QRgb c = copy[size_t(i)];
        sum[0] += sign * qAlpha(c);
        sum[1] += sign * qRed(c);
        sum[2] += sign * qGreen(c);
        sum[3] += sign * qBlue(c);
    };
    // The window is primed with −radius to radius−1; each step adds i+radius, writes, then drops
    // i−radius, so pixel i averages i−radius to i+radius.
    for (int i = -radius; i < radius; ++i)
        add(i, 1);
    for (int i = 0; i < length; ++i) {
        add(i + radius, 1);
        // Integer division truncates each channel; qRgba takes red, green, blue, then alpha.
        line[i * step] = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
        add(i - radius, -1);
    }
}

} // namespace

PanelBackdrop::PanelBackdrop(WeatherModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("panelBackdrop"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&model, &WeatherModel::imageChanged, this, &PanelBackdrop::follow);
}

QImage PanelBackdrop::blurred(const QImage &picture, QSize pixels, qreal radius)
{
    // A null image stands for no picture, both here and in paintEvent.
    if (picture.isNull() || pixels.isEmpty())
        return {};
    // Scales until both sides are at least the target; the copy then crops the overflow equally
    // from each side, so 1000×500 into 330×600 becomes 1200×600 cut from x = 435.
    const QImage covering = picture.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QImage image = covering
                       .copy((covering.width() - pixels.width()) / 2, (covering.height() - pixels.height()) / 2,
                             pixels.width(), pixels.height())
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // One buffer sized to the longer side serves both the rows and the columns.
    std::vector<QRgb> copy(size_t(std::max(image.width(), image.height())));
    // Rows are addressed by bytesPerLine rather than by width.
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    auto *pixelsData = reinterpret_cast<QRgb *>(image.bits());
    for (int width : boxWidths(radius)) {
        // Widths are odd, so 19 gives a radius of 9 with no remainder.
        const int boxRadius = (width - 1) / 2;
        for (int y = 0; y < image.height(); ++y)
            boxLine(pixelsData + y * stride, image.width(), 1, boxRadius, copy);
        for (int x = 0; x < image.width(); ++x)
            boxLine(pixelsData + x, image.height(), stride, boxRadius, copy);
    }
    return image;
}

void PanelBackdrop::follow()
{
    const QImage picture = m_model.image();
    const qreal ratio = devicePixelRatioF();
    // Rounded up so the blur is never smaller than the device pixels it covers.
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    // The same picture at the same size needs nothing, whether its blur is drawn or still being
    // made.
    if (picture.cacheKey() == m_pictureKey && pixels == m_pixels)
        return;
    m_pictureKey = picture.cacheKey();
    m_pixels = pixels;
    // The earlier blur stays, stretched, until this one is ready; a picture that went goes at once.
    if (picture.isNull()) {
        m_blurred = QImage();
        update();
    }
    // Raising the generation makes any blur still running discard its result, including one for a
    // picture that is now null.
    blur(++m_generation, picture, pixels, ratio);
}

QCoro::Task<> PanelBackdrop::blur(quint64 generation, QImage picture, QSize pixels, qreal ratio)
{
    if (picture.isNull() || pixels.isEmpty())
        co_return;
    // Lets the check after the wait see that the widget was destroyed before it reads any member.
    const QPointer<PanelBackdrop> self(this);
    // Named: GCC 12 destroys a temporary of a co_await expression twice.
    auto work = [picture, pixels, ratio] { return blurred(picture, pixels, blurRadius * ratio); };
    QImage result = co_await QtConcurrent::run(work);
    // A widget that is gone, or a newer request, drops this result.
    if (!self || generation != m_generation)
        co_return;
    result.setDevicePixelRatio(ratio);
    m_blurred = result;
    update();
    Q_EMIT blurReady();
}

void PanelBackdrop::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    follow();
}

void PanelBackdrop::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF frame = rect();
    // The material goes first, so the panel is dark even with no blur.
    painter.fillRect(frame, material);
    if (!m_blurred.isNull()) {
        painter.setOpacity(pictureOpacity);
        // Drawn into the whole frame, so a blur made for an older size is stretched to fit.
        painter.drawImage(frame, m_blurred);
        painter.setOpacity(1);
    }
    QLinearGradient shade(frame.topLeft(), frame.bottomLeft());
    shade.setColorAt(0, gradientTop);
    shade.setColorAt(1, gradientBottom);
    painter.fillRect(frame, shade);
}
