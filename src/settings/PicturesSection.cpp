/*
 * Builds the Pictures section. It has three fixed pickers, a colour picker filled from
 * allArtStyles, the My artists toggle with its button, and the hourly toggle. Each control writes
 * only on a user action (activated or clicked); setCurrentIndex and setChecked emit neither, so
 * sync's updates write nothing back. sync runs on every settings change and reloads every control.
 * The view picker writes through the current DesktopLayer rather than the settings, and the
 * artists button only emits artistsRequested.
 */
#include "PicturesSection.h"

#include "model/DesktopLayer.h"
#include "model/WeatherModel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

// Each item carries its stored value as item data. sync finds an entry by value with findData, and
// the handlers read the value back from the chosen index.
QComboBox *picker(const QString &objectName, const QList<std::pair<QString, QVariant>> &choices, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    for (const auto &[label, value] : choices)
        box->addItem(label, value);
    return box;
}

} // namespace

PicturesSection::PicturesSection(WeatherModel &model, QWidget *parent)
    : SettingsSection(QStringLiteral("Pictures"), QStringLiteral("picturesSection"), parent)
    , m_model(model)
    , m_kind(picker(QStringLiteral("pictureKindPicker"),
                    {{QStringLiteral("Paintings"), 0}, {QStringLiteral("Photographs"), 1}, {QStringLiteral("Both"), 2}},
                    this))
    , m_view(picker(QStringLiteral("viewPicker"),
                    {{QStringLiteral("Complete"), 0}, {QStringLiteral("Simple"), 1}, {QStringLiteral("Wallpaper"), 2}},
                    this))
    , m_choose(picker(QStringLiteral("choosePicker"),
                      {{QStringLiteral("Match the weather"), true}, {QStringLiteral("Picture of the day"), false}}, this))
    , m_color(new QComboBox(this))
    , m_useMyArtists(new QCheckBox(QStringLiteral("My artists"), this))
    , m_myArtists(new QPushButton(this))
    , m_hourly(new QCheckBox(QStringLiteral("A new picture every hour"), this))
{
    m_color->setObjectName(QStringLiteral("colorPicker"));
    // Each style's item data is its integer value, which sync matches against the current art
    // style.
    for (const ArtStyle style : allArtStyles())
        m_color->addItem(artStyleLabel(style), int(style));
    m_useMyArtists->setObjectName(QStringLiteral("myArtistsToggle"));
    m_myArtists->setObjectName(QStringLiteral("myArtistsButton"));
    m_hourly->setObjectName(QStringLiteral("hourlyToggle"));

    addLabelledRow(QStringLiteral("Show"), m_kind);
    addLabelledRow(QStringLiteral("View"), m_view);
    addLabelledRow(QStringLiteral("Choose"), m_choose);
    addLabelledRow(QStringLiteral("Color"), m_color);
    auto *artists = new QHBoxLayout;
    artists->addWidget(m_useMyArtists);
    artists->addStretch(1);
    artists->addWidget(m_myArtists);
    addRow(artists);
    addRow(m_hourly);

    StoredSettings &settings = model.settings();
    // Every key change resyncs the whole section, because sync reads several keys plus
    // myArtistSet.
    connect(m_kind, &QComboBox::activated, this,
            [this, &settings](int index) { settings.setValue(Keys::pictureKind, m_kind->itemData(index).toInt()); });
    // The view modes write their own settings.
    connect(m_view, &QComboBox::activated, this,
            [this](int index) { DesktopLayer::current().setViewMode(m_view->itemData(index).toInt()); });
    connect(m_choose, &QComboBox::activated, this,
            [this, &settings](int index) { settings.setValue(Keys::matchWeather, m_choose->itemData(index).toBool()); });
    connect(m_color, &QComboBox::activated, this,
            [this, &settings](int index) { settings.setArtStyle(ArtStyle(m_color->itemData(index).toInt())); });
    connect(m_useMyArtists, &QCheckBox::clicked, this, [&settings](bool on) { settings.setValue(Keys::useMyArtists, on); });
    connect(m_myArtists, &QPushButton::clicked, this, &PicturesSection::artistsRequested);
    connect(m_hourly, &QCheckBox::clicked, this, [&settings](bool on) { settings.setValue(Keys::hourlyPainting, on); });

    // Every key change resyncs the whole section, because sync reads several keys plus
    // myArtistSet.
    connect(&model.settings(), &StoredSettings::changed, this, &PicturesSection::sync);
    sync();
}

// The pickers show no choice for a stored value that is none of theirs; the colour shows the
// style the picture is drawn in.
void PicturesSection::sync()
{
    // The blockers silence the pickers' signals while their indices are set.
    const QSignalBlocker kind(m_kind), view(m_view), choose(m_choose), color(m_color);
    const StoredSettings &settings = m_model.settings();
    // findData returns -1 for a value not in the list, such as a stored kind of 3. Index -1 leaves
    // the picker with no current item.
    m_kind->setCurrentIndex(m_kind->findData(settings.value(Keys::pictureKind)));
    // The view mode is used directly as a position, which lines up with the data 0 to 2 added in
    // that order.
    m_view->setCurrentIndex(int(settings.viewMode()));
    m_choose->setCurrentIndex(m_choose->findData(settings.value(Keys::matchWeather)));
    m_color->setCurrentIndex(m_color->findData(int(settings.artStyle())));
    m_useMyArtists->setChecked(settings.value(Keys::useMyArtists));
    // Example: 3 chosen artists give "3 chosen…"; none gives "Choose…".
    const qsizetype chosen = m_model.myArtistSet().size();
    m_myArtists->setText(chosen > 0 ? QStringLiteral("%1 chosen…").arg(chosen) : QStringLiteral("Choose…"));
    m_hourly->setChecked(settings.value(Keys::hourlyPainting));
}
