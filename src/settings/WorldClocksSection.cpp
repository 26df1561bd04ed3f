/*
 * Keeps the world clocks as one comma-joined setting and shows them as a column of rows, plus an
 * add button with a menu grouped by region. addClock and removeClock only write the setting; the
 * change signal then drives rebuild, which replaces the rows and the menu whenever the stored text
 * differs from what is shown. showTimes refreshes each row's time at every minute tick and on
 * show, reading the zone from the row's property.
 */
#include "WorldClocksSection.h"

#include "display/ClockZones.h"
#include "display/Formatting.h"
#include "model/StoredSettings.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "views/MinuteTicker.h"
#include "views/Symbols.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// The add button hides once the parsed list holds this many, so the menu can add up to six. A
// hand-edited list can still hold more.
constexpr int mostClocks = 6;
// A hand-edited list can hold thousands of clocks: the form lists the first ones and tells how
// many more there are.
constexpr qsizetype listedClocks = 50;

} // namespace

WorldClocksSection::WorldClocksSection(StoredSettings &settings, QWidget *parent)
    : SettingsSection(QStringLiteral("World clocks"), QStringLiteral("worldClocksSection"), parent)
    , m_settings(settings)
    , m_rows(new QWidget(this))
    , m_add(new QPushButton(QStringLiteral("Add a city"), this))
{
    addCaption(QStringLiteral("Shown on the full-screen desktop, under the weather."), QStringLiteral("worldClocksCaption"));
    addRow(m_rows);
    m_add->setObjectName(QStringLiteral("addCityButton"));
    auto *addRowLayout = new QHBoxLayout;
    addRowLayout->addWidget(m_add);
    addRowLayout->addStretch(1);
    addRow(addRowLayout);

    connect(&settings, &StoredSettings::changed, this, [this](const QString &key) {
        // The value is compared with the text last built from, so a write that leaves the text
        // unchanged causes no rebuild.
        if (key == Keys::worldClocks.name && m_settings.value(Keys::worldClocks) != m_shownRaw)
            rebuild();
    });
    connect(&MinuteTicker::shared(), &MinuteTicker::minuteStarted, this, &WorldClocksSection::showTimes);
    rebuild();
}

void WorldClocksSection::addClock(const QString &identifier)
{
    QStringList identifiers = storedIdentifiers();
    identifiers.append(identifier);
    // The list is rebuilt from parsed zones and then joined with commas, so the write also cleans
    // the stored text.
    m_settings.setValue(Keys::worldClocks, identifiers.join(u','));
}

void WorldClocksSection::removeClock(const QTimeZone &zone)
{
    QStringList identifiers = storedIdentifiers();
    identifiers.removeAll(QString::fromUtf8(zone.id()));
    m_settings.setValue(Keys::worldClocks, identifiers.join(u','));
}

QStringList WorldClocksSection::storedIdentifiers() const
{
    QStringList identifiers;
    for (const QTimeZone &zone : parseClockZones(m_settings.value(Keys::worldClocks)))
        identifiers.append(QString::fromUtf8(zone.id()));
    return identifiers;
}

// The minute's tick can come late after the computer slept; a form shown anew is right at once.
void WorldClocksSection::showEvent(QShowEvent *event)
{
    showTimes();
    SettingsSection::showEvent(event);
}

void WorldClocksSection::showTimes()
{
    const QDateTime now = Platform::clock().now();
    // Only direct children named clockRow count, so the "more" label is skipped.
    const QList<QWidget *> rows = m_rows->findChildren<QWidget *>(QStringLiteral("clockRow"), Qt::FindDirectChildrenOnly);
    for (QWidget *row : rows) {
        // The zone is rebuilt from the identifier that was stored on the row when it was built.
        const QTimeZone zone(row->property("zone").toString().toUtf8());
        row->findChild<QLabel *>(QStringLiteral("clockTime"))->setText(shortTime(now, zone));
    }
}

// The rows and the menu are replaced, never changed in place: a click on a row's button or on a
// menu item is still being delivered to them. The old ones go once it is.
void WorldClocksSection::rebuild()
{
    // Recorded first, because the settings handler compares new values against it.
    m_shownRaw = m_settings.value(Keys::worldClocks);
    const QList<QTimeZone> zones = parseClockZones(m_shownRaw);

    auto *rows = new QWidget(this);
    rows->setObjectName(QStringLiteral("clockRows"));
    auto *stack = new QVBoxLayout(rows);
    stack->setContentsMargins(0, 0, 0, 0);
    // Only the first 50 zones get rows. Example: 53 zones give 50 rows and "And 3 more".
    for (const QTimeZone &zone : zones.mid(0, listedClocks))
        stack->addWidget(clockRow(zone, rows));
    if (zones.size() > listedClocks) {
        auto *more = new QLabel(QStringLiteral("And %1 more").arg(zones.size() - listedClocks), rows);
        more->setObjectName(QStringLiteral("moreClocks"));
        more->setForegroundRole(QPalette::PlaceholderText);
        stack->addWidget(more);
    }
    // The new column takes the old one's place in the form layout. The old one is hidden at once
    // and loses its name, so lookups by name skip it. It is deleted once control returns to the
    // event loop.
    layout()->replaceWidget(m_rows, rows);
    m_rows->hide();
    m_rows->setObjectName(QString());
    m_rows->deleteLater();
    m_rows = rows;
    // Times fill in at once rather than waiting for the next minute.
    showTimes();

    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("addCityMenu"));
    for (const ClockRegion &region : clockRegions()) {
        QMenu *regionMenu = menu->addMenu(region.name);
        for (const QString &identifier : region.zones) {
            // The catalogue's identifiers never contain one another, so this hides exactly the listed ones.
            if (m_shownRaw.contains(identifier))
                continue;
            connect(regionMenu->addAction(clockCityName(identifier)), &QAction::triggered, this,
                    [this, identifier] { addClock(identifier); });
        }
    }
    // The button does not own its menu, so the old one is deleted here, later, because it may
    // still be delivering the click.
    if (QMenu *old = m_add->menu())
        old->deleteLater();
    m_add->setMenu(menu);
    // This uses the parsed count, not the listed count, so a long hand-edited list also hides the
    // button.
    m_add->setVisible(zones.size() < mostClocks);
}

QWidget *WorldClocksSection::clockRow(const QTimeZone &zone, QWidget *parent)
{
    const QString identifier = QString::fromUtf8(zone.id());
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("clockRow"));
    // The identifier is kept on the row so showTimes can rebuild its zone without a separate list.
    row->setProperty("zone", identifier);
    auto *city = new QLabel(clockCityName(identifier), row);
    city->setObjectName(QStringLiteral("clockCity"));
    city->setTextFormat(Qt::PlainText);
    auto *time = new QLabel(row);
    time->setObjectName(QStringLiteral("clockTime"));
    time->setForegroundRole(QPalette::PlaceholderText);
    auto *remove = new QToolButton(row);
    remove->setObjectName(QStringLiteral("removeClockButton"));
    remove->setAutoRaise(true);
    remove->setToolTip(QStringLiteral("Remove"));
    // The icon is drawn once, at the current pixel ratio and in the placeholder colour.
    remove->setIcon(Symbols::pixmap(QStringLiteral("minus.circle.fill"), 16, palette().color(QPalette::PlaceholderText),
                                    devicePixelRatio()));
    // The zone is captured by value. Removing it writes the setting, and the rebuild that follows
    // replaces this row.
    connect(remove, &QToolButton::clicked, this, [this, zone] { removeClock(zone); });

    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(city);
    layout->addStretch(1);
    layout->addWidget(time);
    layout->addWidget(remove);
    return row;
}
