#pragma once

#include <QAbstractButton>

// One of the tray panel's four action tiles: a symbol over a title on a faint rounded tile with a
// rim, faded while disabled. The tiles of a row share its width.
class PanelTile : public QAbstractButton
{
    Q_OBJECT

public:
    PanelTile(const QString &name, QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_symbol;
};
