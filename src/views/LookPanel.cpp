/*
 * Builds the Look panel's controls on a dark palette: a colour picker, four shade sliders, the
 * position controls, and Reset, Update wallpaper and optional Done buttons. Controls write
 * straight to the model's settings. sync() copies the settings back whenever they change, so every
 * control follows changes made elsewhere. With a close callback, the panel closes on Done or
 * Escape, after updating the wallpaper, and when the platform's outside-click monitor reports a
 * click while the panel is shown.
 */
#include "LookPanel.h"

#include "ContinuousSlider.h"
#include "Fonts.h"
#include "KeepKey.h"
#include "WheelNeedsFocus.h"
#include "model/WeatherModel.h"
#include "platform/Platform.h"
#include "PositionControls.h"

#include <QBoxLayout>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QTimer>

namespace {

// Buttons as wide as their text: three of them share the panel's width.
QToolButton *textButton(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(objectName);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// Takes the palette by value and overrides the roles the panel's widgets use, so the panel stays
// dark whatever the system scheme.
QPalette darkScheme(QPalette palette)
{
    const QColor text = Qt::white;
    const QColor control = QColor::fromRgbF(0.2f, 0.21f, 0.24f);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.05f, 0.06f, 0.08f));
    palette.setColor(QPalette::Base, control);
    palette.setColor(QPalette::AlternateBase, control.lighter(115));
    palette.setColor(QPalette::Button, control);
    palette.setColor(QPalette::Light, control.lighter(150));
    palette.setColor(QPalette::Midlight, control.lighter(125));
    palette.setColor(QPalette::Mid, control.darker(125));
    palette.setColor(QPalette::Dark, control.darker(150));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor::fromRgbF(0.184f, 0.455f, 0.918f));
    palette.setColor(QPalette::HighlightedText, text);
    palette.setColor(QPalette::ToolTipBase, control);
    palette.setColor(QPalette::ToolTipText, text);
    // The secondary texts: captions and the zoom percentage.
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgbF(1, 1, 1, 0.55f));
    // Disabled texts are dimmer still than the captions' 0.55.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor::fromRgbF(1, 1, 1, 0.3f));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor::fromRgbF(1, 1, 1, 0.3f));
    return palette;
}

} // namespace

LookPanel::LookPanel(WeatherModel &model, int width, std::function<void()> close, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_close(std::move(close))
    , m_color(new QComboBox(this))
    , m_updateWallpaper(textButton(QStringLiteral("Update wallpaper"), QStringLiteral("updateWallpaperButton"), this))
{
    setObjectName(QStringLiteral("lookPanel"));
    setPalette(darkScheme(palette()));
    setFixedWidth(width);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // KeepKey parents itself to the panel, so it lives as long as the panel.
    new KeepKey(this);
    // A wheel turn passing over the panel leaves the shade as it is, until a control is focused.
    new WheelNeedsFocus(this);

    // Must exist before addShadeSlider runs, since that reaches this layout through layout().
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);

    auto *title = new QLabel(QStringLiteral("Look"), this);
    title->setObjectName(QStringLiteral("lookTitle"));
    title->setFont(digitFont(20, QFont::Bold));
    layout->addWidget(title);

    m_color->setObjectName(QStringLiteral("colorPicker"));
    // Each item carries its style as int data; activated maps the data back to a style, and sync
    // finds the item by the same data.
    for (const ArtStyle style : allArtStyles())
        m_color->addItem(artStyleLabel(style), int(style));
    // The list drops down in a window of its own, which takes the light colours of a menu.
    m_color->view()->window()->setPalette(palette());
    m_color->view()->setPalette(palette());
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(QStringLiteral("Color"), this));
    colorRow->addWidget(m_color, 1);
    layout->addLayout(colorRow);
    // activated fires only on user choices, not on sync's setCurrentIndex, so storing the style
    // does not loop back.
    connect(m_color, &QComboBox::activated, this,
            [this](int index) { m_model.settings().setArtStyle(ArtStyle(m_color->itemData(index).toInt())); });

    addShadeSlider(QStringLiteral("Overall shade"), Keys::shadeOverall, 0, 0.6, QStringLiteral("overallShadeSlider"));
    addShadeSlider(QStringLiteral("Vignette"), Keys::shadeEdges, 0, 0.9, QStringLiteral("vignetteSlider"));
    addShadeSlider(QStringLiteral("Behind the text"), Keys::shadeText, 0, 1.3, QStringLiteral("textShadeSlider"));
    addShadeSlider(QStringLiteral("Pelmora layer"), Keys::layerOpacity, 0.25, 1.0, QStringLiteral("layerSlider"));

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(divider);

    layout->addWidget(new PositionControls(model, this));

    auto *buttons = new QHBoxLayout;
    QToolButton *resetButton = textButton(QStringLiteral("Reset"), QStringLiteral("resetButton"), this);
    resetButton->setToolTip(QStringLiteral("Back to the original picture: Original color and no shade"));
    connect(resetButton, &QToolButton::clicked, &model, &WeatherModel::resetLook);
    buttons->addWidget(resetButton);
    buttons->addStretch(1);
    m_updateWallpaper->setShortcut(QKeySequence(Qt::Key_Return));
    connect(m_updateWallpaper, &QToolButton::clicked, this, [this] {
        m_model.setWallpaper();
        closePanel();
    });
    buttons->addWidget(m_updateWallpaper);
    // Without a close callback there is no Done button and no Escape shortcut, and showEvent
    // installs no outside-click watch.
    if (m_close) {
        QToolButton *done = textButton(QStringLiteral("Done"), QStringLiteral("doneButton"), this);
        done->setShortcut(QKeySequence(Qt::Key_Escape));
        connect(done, &QToolButton::clicked, this, &LookPanel::closePanel);
        buttons->addWidget(done);
    }
    layout->addLayout(buttons);

    connect(&model.settings(), &StoredSettings::changed, this, &LookPanel::sync);
    sync();
}

// A caption over a slider that only stores its value; whatever shows the setting follows it.
void LookPanel::addShadeSlider(const QString &caption, const StoredSettings::DoubleKey &key, double minimum, double maximum,
                               const QString &objectName)
{
    auto *stack = new QVBoxLayout;
    stack->setSpacing(2);
    auto *label = new QLabel(caption, this);
    label->setFont(displayFont(12, QFont::Normal));
    label->setForegroundRole(QPalette::PlaceholderText);
    auto *slider = new ContinuousSlider(minimum, maximum, this);
    slider->setObjectName(objectName);
    stack->addWidget(label);
    stack->addWidget(slider);
    // Relies on the panel's QVBoxLayout already being set; before that, layout() would be null.
    static_cast<QVBoxLayout *>(layout())->addLayout(stack);
    // Each slider move is stored at once; the slider's shown amount is set only by sync.
    connect(slider, &ContinuousSlider::amountMoved, this, [this, key](double amount) { m_model.settings().setValue(key, amount); });
    m_shades.append({slider, key});
}

LookPanel::~LookPanel()
{
    // Removes any outside-click watch whose callback would otherwise call into a destroyed panel.
    stopWatchingOutside();
}

void LookPanel::sync()
{
    {
        // Blocks the combo box's signals while it follows the stored style; findData gives -1 for
        // a style with no item, which leaves nothing selected.
        const QSignalBlocker blocker(m_color);
        m_color->setCurrentIndex(m_color->findData(int(m_model.settings().artStyle())));
    }
    for (const auto &[slider, key] : std::as_const(m_shades))
        slider->setAmount(m_model.settings().value(key));
    // The wallpaper button shows only while the wallpaper setting is on.
    m_updateWallpaper->setVisible(m_model.settings().value(Keys::wallpaperActive));
}

void LookPanel::closePanel()
{
    // Stops watching first, so further outside clicks queue no more close calls.
    stopWatchingOutside();
    // The callback runs on the next event-loop turn, after the clicked button's handler has
    // returned, and is dropped if the panel is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (m_close)
            m_close();
    });
}

void LookPanel::showEvent(QShowEvent *event)
{
    // m_outside holds the monitor's handle; checking it keeps a second show from installing a
    // second watch.
    if (m_close && !m_outside)
        m_outside = Platform::outsideClickMonitor().install([this] { closePanel(); });
    QWidget::showEvent(event);
}

void LookPanel::hideEvent(QHideEvent *event)
{
    stopWatchingOutside();
    QWidget::hideEvent(event);
}

void LookPanel::stopWatchingOutside()
{
    // Only a held handle is removed, and reset leaves m_outside empty for the next showEvent, so
    // calling this again does nothing.
    if (m_outside)
        Platform::outsideClickMonitor().remove(*m_outside);
    m_outside.reset();
}
