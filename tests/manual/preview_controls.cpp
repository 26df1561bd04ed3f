// Shows the main view's controls over a picture, the weather line and the Look panel in its
// callout, and writes what it shows to a PNG: preview_controls <file.png> [light|dark] [--floating].
// With --floating it opens the floating Look window instead and writes the whole screen.
#include "UiFixture.h"
#include "desktop/DesktopGeometry.h"
#include "desktop/FloatingLook.h"
#include "desktop/FloatingLookWindow.h"
#include "model/WeatherModel.h"
#include "views/CalloutShape.h"
#include "views/LookButton.h"
#include "views/LookPanel.h"
#include "views/LookSwitch.h"
#include "views/Pill.h"
#include "views/ReadingSwitch.h"
#include "views/ViewSwitch.h"
#include "views/WeatherLine.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// A stand-in picture: a sky over a field.
class Backdrop : public QWidget
{
public:
    explicit Backdrop(bool light)
        : m_light(light)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The gradient runs from the top edge to height(), so stop 0 colours the top row, stop 1
        // the bottom, and 0.6 falls 60% down, at 516 pixels in the 860-pixel view.
        QLinearGradient sky(0, 0, 0, height());
        sky.setColorAt(0, m_light ? QColor(210, 225, 240) : QColor(40, 55, 80));
        sky.setColorAt(0.6, m_light ? QColor(235, 230, 215) : QColor(90, 80, 70));
        sky.setColorAt(1, m_light ? QColor(170, 180, 120) : QColor(40, 50, 30));
        painter.fillRect(rect(), sky);
    }

private:
    // Chooses the light or dark colour set; fixed at construction.
    bool m_light;
};

// The Look panel in its callout, as the main view shows it.
class Callout : public QWidget
{
public:
    explicit Callout(QWidget *panel)
    {
        auto *layout = new QHBoxLayout(this);
        // Only the right side gets a margin, so the panel sits 10 pixels in from the callout's
        // right edge.
        layout->setContentsMargins(0, 0, 10, 0);
        layout->addWidget(panel);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The shape spans the widget's whole rectangle; filling before the one-pixel outline keeps
        // the outline on top.
        const QPainterPath shape = CalloutShape::path(QRectF(rect()), 35, 22, 10);
        painter.fillPath(shape, QColor::fromRgbF(0.05f, 0.06f, 0.08f));
        painter.setPen(QPen(QColor::fromRgbF(0.32f, 0.32f, 0.32f), 1));
        painter.drawPath(shape);
    }
};

} // namespace

int main(int argc, char **argv)
{
    prepareTestEnvironment();
    // The floating window needs a screen to open on.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--floating") == 0)
            qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The first argument names the output file, controls.png when none is given.
    const QString file = arguments.value(1, QStringLiteral("controls.png"));
    // Only the exact word light picks the light look; dark or anything else gives the dark one.
    const bool light = arguments.contains(QStringLiteral("light"));
    UiFixture ui;
    ui.model().settings().setValue(Keys::textLook, light ? QStringLiteral("light") : QStringLiteral("dark"));
    ui.model().settings().setValue(Keys::wallpaperActive, true);
    ui.showPicture();

    if (arguments.contains(QStringLiteral("--floating"))) {
        DesktopGeometry geometry;
        FloatingLook floating(ui.model(), geometry);
        floating.open(true);
        // Half a second lets the floating window appear before grabWindow(0) takes the whole
        // primary screen; quitting then ends app.exec().
        QTimer::singleShot(500, [&] {
            QGuiApplication::primaryScreen()->grabWindow(0).save(file);
            app.quit();
        });
        // The floating case ends here and never builds the backdrop layout.
        return app.exec();
    }

    Backdrop view(light);
    // Layouts and widgets made with new end up owned by view and go with it when main returns.
    auto *columns = new QHBoxLayout(&view);
    columns->setContentsMargins(48, 54, 48, 36);
    auto *left = new QVBoxLayout;
    // Stretch above the weather line pushes it to the bottom of the left column.
    left->addStretch(1);
    left->addWidget(new WeatherLine(ui.model(), ui.settings()));
    // Stretch factor 1 hands the left column all spare width, so the callout and controls keep
    // their preferred widths.
    columns->addLayout(left, 1);
    columns->addWidget(new Callout(new LookPanel(ui.model(), 290, [] {})), 0, Qt::AlignTop);
    auto *controls = new QVBoxLayout;
    controls->setSpacing(10);
    controls->addWidget(new Pill(QStringLiteral("Set as wallpaper"), QStringLiteral("photo.on.rectangle"), true, ui.model()), 0, Qt::AlignRight);
    controls->addWidget(new Pill(QStringLiteral("Another wallpaper"), QStringLiteral("arrow.triangle.2.circlepath"), false, ui.model()), 0, Qt::AlignRight);
    controls->addWidget(new LookButton(ui.model()), 0, Qt::AlignRight);
    controls->addWidget(new ReadingSwitch(ui.model(), ui.settings()), 0, Qt::AlignRight);
    controls->addWidget(new ViewSwitch(ui.model(), ui.settings()), 0, Qt::AlignRight);
    controls->addWidget(new LookSwitch(ui.model()), 0, Qt::AlignRight);
    controls->addWidget(new Pill(QStringLiteral("Go full screen"), QStringLiteral("arrow.up.left.and.arrow.down.right"), false, ui.model()), 0, Qt::AlignRight);
    // Trailing stretch packs the controls at the top of their column.
    controls->addStretch(1);
    columns->addLayout(controls);
    QPalette palette = view.palette();
    // Set on the top-level view, the text colour reaches children that set no palette of their
    // own.
    palette.setColor(QPalette::WindowText, light ? QColor::fromRgbF(0.04f, 0.06f, 0.13f) : QColor(Qt::white));
    view.setPalette(palette);
    // The view is never shown; grab() paints it at 1400 by 860 straight into the file.
    view.resize(1400, 860);
    view.grab().save(file);
    return 0;
}
