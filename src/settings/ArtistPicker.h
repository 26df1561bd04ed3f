#pragma once

#include <QDialog>
#include <QSet>
#include <QString>

class ArtistListModel;
class QLabel;
class QListView;
class QPushButton;
class QStackedLayout;
class QTabBar;
class WeatherModel;

// "My artists": the painters and photographers whose works the picture choice may use, with
// their favourites and the number of works the choice covers. Every click is stored at once
// through the model, and a checkbox shows a work of its artist behind the dialog. "Done" (also
// Return) turns the use of the chosen artists on when there are any and off when there are none.
// When the dialog goes away, however it is closed, the preview is dropped and the picture chosen
// again. Built new for each showing; it opens on "Photographers" when the picture kind is
// photographs only. A host window that hides while the dialog is open closes it: a dialog stays
// on screen when its parent hides.
class ArtistPicker : public QDialog
{
    Q_OBJECT

public:
    explicit ArtistPicker(WeatherModel &model, QWidget *parent = nullptr);
    // Deleted while shown, with its host window for one, it goes away as when it is closed.
    ~ArtistPicker() override;

    // "n chosen · w works" for the chosen ids, counting their works in both catalogs.
    static QString footerText(const QSet<QString> &chosen);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void sync();
    // Whether there are listed artists and all of them are chosen.
    bool allListedChosen() const;
    void selectOrClearAll();
    void finish();

    WeatherModel &m_model;
    QString m_search;
    ArtistListModel *m_artists;
    QTabBar *m_tabs;
    QPushButton *m_selectAll;
    QLabel *m_favoritesHint;
    QListView *m_list;
    QStackedLayout *m_listPages = nullptr;
    QLabel *m_footer;
};
