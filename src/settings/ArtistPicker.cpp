/*
 * Builds the "My artists" dialog: a tab bar, a search field, a select-all button, a stacked area
 * holding the list or the favourites hint, and a footer with counts and Done. sync is the single
 * refresh. It rebuilds the list for the current tab and search, then updates the select-all text
 * and enablement, the page shown and the footer. sync runs on a tab change, on each search edit,
 * on changes to the chosen or favourite keys, and once at construction. The buttons only write to
 * the model, and the display follows through that settings signal.
 */
#include "ArtistPicker.h"

#include "model/StoredSettings.h"
#include "model/WeatherModel.h"
#include "pictures/Gallery.h"
#include "settings/ArtistListModel.h"
#include "settings/ArtistListing.h"
#include "settings/ArtistRowDelegate.h"
#include "views/Fonts.h"

#include <QBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabBar>

#include <algorithm>

namespace {

constexpr int pickerWidth = 420;
constexpr int padding = 20;
// The list area keeps this height whichever page it shows, so the dialog does not jump when the
// hint replaces the list.
constexpr int listHeight = 360;

} // namespace

ArtistPicker::ArtistPicker(WeatherModel &model, QWidget *parent)
    : QDialog(parent)
    , m_model(model)
    , m_artists(new ArtistListModel(model, this))
    , m_tabs(new QTabBar(this))
    , m_selectAll(new QPushButton(this))
    , m_favoritesHint(new QLabel(QStringLiteral("Star an artist or photographer to keep them here."), this))
    , m_list(new QListView(this))
    , m_footer(new QLabel(this))
{
    setObjectName(QStringLiteral("artistPicker"));
    setWindowTitle(QStringLiteral("My artists"));
    // Blocks input to the parent's window only, not to the whole application.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(pickerWidth);

    auto *title = new QLabel(QStringLiteral("My artists"), this);
    title->setObjectName(QStringLiteral("artistPickerTitle"));
    title->setFont(digitFont(24, QFont::Bold));

    m_tabs->setObjectName(QStringLiteral("artistTabs"));
    m_tabs->setExpanding(true);
    m_tabs->setDrawBase(false);
    m_tabs->addTab(QStringLiteral("Painters"));
    m_tabs->addTab(QStringLiteral("Photographers"));
    m_tabs->addTab(QStringLiteral("Favorites"));
    // A pictureKind of 1 opens on Photographers, and any other value opens on Painters.
    m_tabs->setCurrentIndex(model.settings().value(Keys::pictureKind) == 1 ? ArtistListing::photographers : ArtistListing::painters);

    auto *search = new QLineEdit(this);
    search->setObjectName(QStringLiteral("artistSearch"));
    search->setPlaceholderText(QStringLiteral("Search"));

    m_selectAll->setObjectName(QStringLiteral("selectAllButton"));
    // Keeps a focused Select all from taking Return, which stays with Done.
    m_selectAll->setAutoDefault(false);
    // The secondary texts.
    auto *works = new QLabel(QStringLiteral("Works"), this);
    works->setFont(displayFont(11, QFont::Normal));
    for (QLabel *label : {works, m_favoritesHint, m_footer})
        label->setForegroundRole(QPalette::PlaceholderText);
    auto *listHead = new QHBoxLayout;
    listHead->addWidget(m_selectAll);
    listHead->addStretch(1);
    listHead->addWidget(works);

    m_list->setObjectName(QStringLiteral("artistList"));
    m_list->setModel(m_artists);
    m_list->setItemDelegate(new ArtistRowDelegate(m_list));
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The hint takes the empty list's place, looking like the list with its text as the first row.
    m_favoritesHint->setObjectName(QStringLiteral("favoritesHint"));
    m_favoritesHint->setWordWrap(true);
    m_favoritesHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Borrows the list's frame so that swapping to the hint keeps the same border.
    m_favoritesHint->setFrameStyle(m_list->frameStyle());
    m_favoritesHint->setMargin(6);
    m_favoritesHint->setBackgroundRole(QPalette::Base);
    m_favoritesHint->setAutoFillBackground(true);
    auto *listArea = new QWidget(this);
    listArea->setFixedHeight(listHeight);
    // Must be set before the sync at the end of the constructor, which switches its pages.
    m_listPages = new QStackedLayout(listArea);
    m_listPages->addWidget(m_list);
    m_listPages->addWidget(m_favoritesHint);

    m_footer->setObjectName(QStringLiteral("artistFooter"));
    auto *done = new QPushButton(QStringLiteral("Done"), this);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setDefault(true);
    auto *footerRow = new QHBoxLayout;
    footerRow->addWidget(m_footer);
    footerRow->addStretch(1);
    footerRow->addWidget(done);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(m_tabs);
    layout->addWidget(search);
    layout->addLayout(listHead);
    layout->addWidget(listArea);
    layout->addLayout(footerRow);

    connect(m_tabs, &QTabBar::currentChanged, this, &ArtistPicker::sync);
    // textEdited fires only on user edits, not on programmatic text changes.
    connect(search, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_search = text;
        sync();
    });
    connect(m_selectAll, &QPushButton::clicked, this, &ArtistPicker::selectOrClearAll);
    connect(done, &QPushButton::clicked, this, &ArtistPicker::finish);
    connect(&model.settings(), &StoredSettings::changed, this, [this](const QString &key) {
        if (key == Keys::myArtists.name || key == Keys::favoriteArtists.name)
            sync();
    });
    sync();
}

ArtistPicker::~ArtistPicker()
{
    // QDialog's own destructor hides it too late for hideEvent to reach this class.
    if (isVisible())
        hide();
}

QString ArtistPicker::footerText(const QSet<QString> &chosen)
{
    // Summed in 64 bits; artists missing from the count table add 0.
    qint64 works = 0;
    for (const QString &id : chosen)
        works += Gallery::workCounts().value(id, 0);
    // For example, two chosen ids with 12 and 30 works give "2 chosen · 42 works".
    return QStringLiteral("%1 chosen · %2 works").arg(chosen.size()).arg(works);
}

void ArtistPicker::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Gone, however it was closed: the preview behind it goes with it.
    if (!event->spontaneous())
        m_model.clearArtistPreview();
}

void ArtistPicker::sync()
{
    const int tab = m_tabs->currentIndex();
    // setArtists resets the rows only when the listing differs, so a settings change that leaves
    // the listing alone keeps the rows.
    m_artists->setArtists(ArtistListing::listed(tab, m_search, m_model.favoriteArtistSet()));
    const bool empty = m_artists->artists().isEmpty();
    m_selectAll->setText(allListedChosen() ? QStringLiteral("Clear all") : QStringLiteral("Select all"));
    m_selectAll->setEnabled(!empty);
    // The hint appears only for an empty Favorites tab, so a search with no matches on the other
    // tabs shows the empty list. The cast gives both branches one type.
    m_listPages->setCurrentWidget(tab == ArtistListing::favorites && empty ? static_cast<QWidget *>(m_favoritesHint) : m_list);
    m_footer->setText(footerText(m_model.myArtistSet()));
}

bool ArtistPicker::allListedChosen() const
{
    const QList<Gallery::Artist> &listed = m_artists->artists();
    const QSet<QString> chosen = m_model.myArtistSet();
    return !listed.isEmpty() && std::all_of(listed.begin(), listed.end(), [&chosen](const Gallery::Artist &artist) {
        return chosen.contains(artist.id);
    });
}

void ArtistPicker::selectOrClearAll()
{
    QStringList ids;
    for (const Gallery::Artist &artist : m_artists->artists())
        ids.append(artist.id);
    // Passes true when some listed artist is not chosen and false when all are, always for the
    // listed ids only. For example, 2 of 3 chosen passes true, and 3 of 3 passes false.
    m_model.setMyArtists(ids, !allListedChosen());
}

void ArtistPicker::finish()
{
    // Leaves the use of chosen artists on exactly when at least one is chosen.
    m_model.settings().setValue(Keys::useMyArtists, !m_model.myArtistSet().isEmpty());
    accept();
}
