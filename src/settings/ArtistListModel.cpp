/*
 * Presents the list given by setArtists as rows and reads the chosen and favourite states from the
 * model each time data is asked. Because of that, a change to either stored list needs only a
 * dataChanged over all rows, not a reset. setData passes a check or favourite edit on to the
 * model's toggles and ignores the value it is given.
 */
#include "ArtistListModel.h"

#include "model/WeatherModel.h"

ArtistListModel::ArtistListModel(WeatherModel &model, QObject *parent)
    : QAbstractListModel(parent)
    , m_model(model)
{
    connect(&model.settings(), &StoredSettings::changed, this, [this](const QString &key) {
        // Other keys cannot change these states, so they are ignored.
        if (key == Keys::myArtists.name || key == Keys::favoriteArtists.name)
            statesChanged();
    });
}

void ArtistListModel::setArtists(const QList<Gallery::Artist> &artists)
{
    // An equal list causes no reset, so repeated syncs with the same artists leave the view
    // untouched.
    if (artists == m_artists)
        return;
    beginResetModel();
    m_artists = artists;
    endResetModel();
}

void ArtistListModel::statesChanged()
{
    // An empty list has no valid range to announce, since index(0) would be invalid.
    if (!m_artists.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole, FavoriteRole});
}

int ArtistListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_artists.size());
}

QVariant ArtistListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index, or one with a valid parent, gives an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Gallery::Artist &artist = m_artists.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return artist.name;
    case Qt::CheckStateRole:
        return m_model.myArtistSet().contains(artist.id) ? Qt::Checked : Qt::Unchecked;
    case IdRole:
        return artist.id;
    case FavoriteRole:
        return m_model.favoriteArtistSet().contains(artist.id);
    case WorkCountRole:
        // An artist missing from the count table shows 0.
        return Gallery::workCounts().value(artist.id, 0);
    default:
        return {};
    }
}

bool ArtistListModel::setData(const QModelIndex &index, const QVariant &, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // Copied: the toggle may change the rows.
    const QString id = m_artists.at(index.row()).id;
    if (role == Qt::CheckStateRole)
        m_model.toggleMyArtist(id);
    else if (role == FavoriteRole)
        m_model.toggleFavorite(id);
    else
        return false;
    // Reports success once a toggle was asked for; the model's own outcome is not checked.
    return true;
}

Qt::ItemFlags ArtistListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren;
}

QHash<int, QByteArray> ArtistListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    // These names are added to Qt's defaults so role-based consumers can reach the custom roles.
    names.insert(IdRole, "artistId");
    names.insert(FavoriteRole, "favorite");
    names.insert(WorkCountRole, "workCount");
    return names;
}
