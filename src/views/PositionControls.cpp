/*
 * Edits the model's focus and zoom with three sliders and a percentage label. Each slider move
 * passes only its own axis to setFocus and then calls sync, which writes the model's focus and
 * zoom back into all three sliders and the label, so the controls show what the model holds rather
 * than what was dragged. The model's focusChanged and zoomChanged signals also call sync, so
 * changes made outside this widget move the sliders too.
 */
#include "PositionControls.h"

#include "ContinuousSlider.h"
#include "Fonts.h"
#include "model/WeatherModel.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

#include <cmath>
#include <limits>

namespace {

QLabel *secondaryLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    // Drawn in the palette's placeholder-text colour, set apart from the row labels' window-text
    // colour.
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

PositionControls::PositionControls(WeatherModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_x(new ContinuousSlider(0, 1, this))
    , m_y(new ContinuousSlider(0, 1, this))
    , m_zoom(new ContinuousSlider(1, 2.5, this))
    , m_percent(secondaryLabel(QString(), displayFont(11, QFont::Normal), this))
{
    setObjectName(QStringLiteral("positionControls"));
    m_x->setObjectName(QStringLiteral("leftRightSlider"));
    m_y->setObjectName(QStringLiteral("upDownSlider"));
    m_zoom->setObjectName(QStringLiteral("zoomSlider"));
    m_percent->setObjectName(QStringLiteral("zoomPercent"));
    // A fixed width keeps the zoom slider from shifting as the text moves between, say, "100%" and
    // "250%".
    m_percent->setFixedWidth(38);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *caption = secondaryLabel(
        QStringLiteral("Move or zoom the current picture so the part you want stays in view. Remembered for each picture."),
        displayFont(12, QFont::Normal), this);
    caption->setObjectName(QStringLiteral("positionCaption"));
    caption->setWordWrap(true);

    auto *rows = new QGridLayout;
    rows->setHorizontalSpacing(10);
    rows->setVerticalSpacing(10);
    rows->addWidget(new QLabel(QStringLiteral("Left / right"), this), 0, 0);
    rows->addWidget(m_x, 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("Up / down"), this), 1, 0);
    rows->addWidget(m_y, 1, 1);
    rows->addWidget(new QLabel(QStringLiteral("Zoom"), this), 2, 0);
    auto *zoomRow = new QHBoxLayout;
    zoomRow->addWidget(m_zoom, 1);
    zoomRow->addWidget(m_percent);
    rows->addLayout(zoomRow, 2, 1);
    // Only the slider column stretches; the captions keep their natural width.
    rows->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(caption);
    layout->addLayout(rows);

    // Each write is followed by a read, which puts a slider back when the model took nothing.
    connect(m_x, &ContinuousSlider::amountMoved, this, [this](double x) {
        // std::nullopt leaves that part of the position as the model has it.
        m_model.setFocus(x, std::nullopt, std::nullopt);
        sync();
    });
    connect(m_y, &ContinuousSlider::amountMoved, this, [this](double y) {
        m_model.setFocus(std::nullopt, y, std::nullopt);
        sync();
    });
    connect(m_zoom, &ContinuousSlider::amountMoved, this, [this](double zoom) {
        m_model.setFocus(std::nullopt, std::nullopt, zoom);
        sync();
    });
    // Changes made outside this widget move the sliders as well.
    connect(&model, &WeatherModel::focusChanged, this, &PositionControls::sync);
    connect(&model, &WeatherModel::zoomChanged, this, &PositionControls::sync);
    sync();
}

QString PositionControls::zoomPercent(double zoom)
{
    // Example: 1.125 gives 112.5, which llround rounds away from zero to 113; 2.5 gives 250.
    const double percent = zoom * 100;
    // A zoom that is no number, or beyond any whole number, has no percentage to show.
    if (!std::isfinite(percent) || std::abs(percent) >= double(std::numeric_limits<long long>::max()))
        return QStringLiteral("–%");
    return QStringLiteral("%1%").arg(std::llround(percent));
}

void PositionControls::sync()
{
    const QPointF focus = m_model.focus();
    m_x->setAmount(focus.x());
    m_y->setAmount(focus.y());
    m_zoom->setAmount(m_model.zoom());
    // The label takes the model's zoom, not the dragged amount, so it agrees with the slider after
    // sync.
    m_percent->setText(zoomPercent(m_model.zoom()));
}
