#pragma once

#include "pictures/Gallery.h"

#include <QAbstractListModel>

class WeatherModel;

// The rows of the artist picker: each artist's name, whether the user chose them (the check
// state), whether they are a favourite, and their number of works. The chosen and favourite
// states are read from the model at every look, and announced for every row when their stored
// lists change; setting either toggles it in the model.
class ArtistListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, FavoriteRole, WorkCountRole };

    explicit ArtistListModel(WeatherModel &model, QObject *parent = nullptr);

    const QList<Gallery::Artist> &artists() const { return m_artists; }
    // Lists these artists; the rows are rebuilt only when the list differs.
    void setArtists(const QList<Gallery::Artist> &artists);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A check state toggles the artist's choice, whatever state is given; FavoriteRole toggles the
    // favourite.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void statesChanged();

    WeatherModel &m_model;
    QList<Gallery::Artist> m_artists;
};
