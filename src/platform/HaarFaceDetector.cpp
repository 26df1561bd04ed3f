#include "HaarFaceDetector.h"

#include <QFileInfo>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>

namespace {

// Detection works on a reduced copy: faces that matter for framing a picture are large, and the
// time grows with the pixel count.
constexpr int workingSide = 1000;
// The cascade reports each face many times over at neighbouring positions and scales; those reports
// are grouped, and a group's size says how sure the detection is. On pictures without faces the
// stray groups hold at most a handful of reports, while real faces gather dozens. A group of n
// reports gets the confidence n / (n + 8): more than 8 reports is above 0.5.
constexpr double reportsForHalf = 8;

} // namespace

HaarFaceDetector::HaarFaceDetector(const QString &cascadePath)
    : m_cascadePath(cascadePath)
{
}

QString HaarFaceDetector::defaultCascadePath()
{
    return QStringLiteral(PELMORA_HAAR_CASCADE);
}

QList<DetectedFace> HaarFaceDetector::detect(const QImage &image)
{
    if (image.isNull())
        return {};
    // Shrunk before it turns grey: Qt smooths only 32-bit pixels, so a full-size grey copy would be
    // widened back to 32 bits before it shrank.
    const QImage small = std::max(image.width(), image.height()) > workingSide
                             ? image.scaled(workingSide, workingSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                             : image;
    const QImage grey = small.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return {};

    const cv::Mat pixels(grey.height(), grey.width(), CV_8UC1, const_cast<uchar *>(grey.constBits()),
                         size_t(grey.bytesPerLine()));
    cv::Mat equalized;
    cv::equalizeHist(pixels, equalized);
    // Faces smaller than a twentieth of the picture's shorter side do not place it.
    const int smallest = std::max(24, std::min(grey.width(), grey.height()) / 20);

    std::vector<cv::Rect> boxes;
    std::vector<int> reports;
    // Checked first: OpenCV reports a missing file on the terminal.
    if (!QFileInfo::exists(m_cascadePath))
        return {};
    try {
        cv::CascadeClassifier cascade;
        if (!cascade.load(m_cascadePath.toStdString()))
            return {};
        cascade.detectMultiScale(equalized, boxes, reports, 1.1, 1, 0, cv::Size(smallest, smallest));
    } catch (const cv::Exception &) {
        return {};
    }

    QList<DetectedFace> faces;
    const double w = grey.width();
    const double h = grey.height();
    for (size_t i = 0; i < boxes.size(); ++i) {
        const cv::Rect &b = boxes[i];
        const double n = i < reports.size() ? reports[i] : 0;
        faces.append({QRectF(b.x / w, b.y / h, b.width / w, b.height / h), n / (n + reportsForHalf)});
    }
    return faces;
}
