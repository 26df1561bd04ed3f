/*
 * Builds and keeps up the info bar. A content widget under an opacity effect holds one
 * bottom-aligned column of picture row, weather line and control row, with an expanding spacer
 * keeping it at the left. sync copies the model's painting into the picture row and layerOpacity
 * into the effect, at construction and on each change of either. paintEvent draws the gradient on
 * the bar itself, outside the effect, so only the content fades. iconTop gives FloatingLook the
 * brand button's top on the desktop.
 */
#include "InfoBar.h"

#include "FloatingLook.h"
#include "BarCloseButton.h"
#include "BarWaveButton.h"
#include "WallpaperMenu.h"
#include "display/Colors.h"
#include "model/DesktopLayer.h"
#include "model/WeatherModel.h"
#include "views/BrandButton.h"
#include "views/Fonts.h"
#include "views/LineLabel.h"
#include "views/LookButton.h"
#include "views/WeatherLine.h"

#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr int sidePadding = 28;
constexpr int columnSpacing = 10;
constexpr int rowGap = 10;
constexpr int controlSpacing = 8;
constexpr int bottomPaddingOverPanel = 34;
constexpr int bottomPaddingAlone = 20;
constexpr int minimumSpacer = 10;

// A widget holding `child` with a margin under it.
QWidget *withGapBelow(QWidget *child)
{
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, rowGap);
    layout->addWidget(child);
    return holder;
}

} // namespace

InfoBar::InfoBar(int dockInset, WeatherModel &model, FloatingLook &look, const DesktopActions &actions, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_dockInset(dockInset)
    , m_content(new QWidget(this))
    , m_opacity(new QGraphicsOpacityEffect(m_content))
{
    setObjectName(QStringLiteral("infoBar"));
    m_content->setObjectName(QStringLiteral("infoBarContent"));
    m_content->setGraphicsEffect(m_opacity);
    // Children that keep the inherited palette draw white text over the dark gradient.
    QPalette white = m_content->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_content->setPalette(white);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_content);

    m_open = new BrandButton(model, {});
    m_title = new LineLabel(digitFont(19, QFont::Bold), 1);
    m_title->setObjectName(QStringLiteral("infoBarTitle"));
    m_credit = new LineLabel(displayFont(13, QFont::Normal), 0.8);
    m_credit->setObjectName(QStringLiteral("infoBarCredit"));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(m_title, 0, Qt::AlignLeft);
    texts->addWidget(m_credit, 0, Qt::AlignLeft);
    auto *pictureRow = new QWidget;
    auto *pictureLayout = new QHBoxLayout(pictureRow);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->setSpacing(columnSpacing);
    pictureLayout->addWidget(m_open, 0, Qt::AlignVCenter);
    pictureLayout->addLayout(texts, 1);
    // The holder, gap included, is what sync hides when there is no painting.
    m_pictureRow = withGapBelow(pictureRow);
    m_pictureRow->setObjectName(QStringLiteral("infoBarPicture"));

    auto *menu = new WallpaperMenu(false, model, model.settings(), actions);
    auto *lookButton = new LookButton(model);
    look.attach(*lookButton, true);
    auto *wave = new BarWaveButton(false, actions.anotherWallpaper);
    auto *close = new BarCloseButton;
    connect(close, &QAbstractButton::clicked, this, [] { DesktopLayer::current().hideInfoBar(); });
    auto *controlRow = new QHBoxLayout;
    controlRow->setSpacing(controlSpacing);
    for (QWidget *control : {static_cast<QWidget *>(menu), static_cast<QWidget *>(lookButton),
                             static_cast<QWidget *>(wave), static_cast<QWidget *>(close)})
        controlRow->addWidget(control, 0, Qt::AlignVCenter);
    controlRow->addStretch();
    // The brand button sits in the picture row yet is listed here. The labels and the weather line
    // are left out, so clicks on them go through.
    m_controls = {m_open, menu, lookButton, wave, close};

    auto *columnHolder = new QWidget;
    auto *column = new QVBoxLayout(columnHolder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(columnSpacing);
    column->addWidget(m_pictureRow);
    column->addWidget(withGapBelow(new WeatherLine(model, model.settings())));
    column->addLayout(controlRow);

    auto *row = new QHBoxLayout(m_content);
    row->setSpacing(sidePadding);
    // The bottom margin rests on m_dockInset, which never changes after construction, so it is set
    // only here.
    row->setContentsMargins(sidePadding, 0, sidePadding, bottomPadding());
    row->addWidget(columnHolder, 0, Qt::AlignBottom);
    // The spacer takes all spare width, leaving at least 10 pixels to the right of the column.
    row->addSpacerItem(new QSpacerItem(minimumSpacer, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    DesktopActions::runOnClick(*m_open, actions.openMainWindow);
    connect(&model, &WeatherModel::paintingChanged, this, &InfoBar::sync);
    // Settings report every changed key; only layerOpacity concerns the bar.
    connect(&model.settings(), &StoredSettings::changed, this, [this](const QString &key) {
        if (key == Keys::layerOpacity.name)
            sync();
    });
    sync();
}

QList<QWidget *> InfoBar::controls() const
{
    return m_controls;
}

int InfoBar::bottomPadding() const
{
    // With a 48-pixel bottom panel this gives 48 + 34 = 82; with an inset of 0 or less it gives
    // 20.
    return m_dockInset > 0 ? m_dockInset + bottomPaddingOverPanel : bottomPaddingAlone;
}

void InfoBar::sync()
{
    const std::optional<Painting> painting = m_model.painting();
    // With no painting the labels keep their last text while hidden.
    m_pictureRow->setVisible(painting.has_value());
    if (painting) {
        m_title->setText(painting->title);
        m_credit->setText(painting->creditLine());
    }
    m_opacity->setOpacity(m_model.settings().value(Keys::layerOpacity));
}

std::optional<int> InfoBar::iconTop() const
{
    // The brand button is hidden with the picture row, and then no anchor is given.
    if (!m_open->isVisible())
        return std::nullopt;
    // The window's y on the desktop plus the button's offset inside it: a bar window at y 980 with
    // the button 40 pixels down gives 1020.
    return window()->geometry().y() + m_open->mapTo(window(), QPoint(0, 0)).y();
}

void InfoBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Vertical: clear at the top, darkest at the bar's lower edge.
    QLinearGradient backdrop(QPointF(0, 0), QPointF(0, height()));
    backdrop.setColorAt(0, Qt::transparent);
    backdrop.setColorAt(0.5, withOpacity(Qt::black, 0.55));
    backdrop.setColorAt(1, withOpacity(Qt::black, 0.85));
    painter.fillRect(rect(), backdrop);
}
