#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWidget>

// The part of a window its controls cover, followed as they move, resize, show and hide: where
// a desktop window takes clicks, so that the rest of it lets them through to the desktop.
class ClickableControls : public QObject
{
    Q_OBJECT

public:
    ClickableControls(QWidget &window, const QList<QWidget *> &controls);

    // In the window's own coordinates.
    QRegion region() const;

Q_SIGNALS:
    void regionChanged(const QRegion &region);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *widget);
    void update();

    QWidget &m_window;
    QList<QPointer<QWidget>> m_controls;
    QRegion m_region;
    bool m_updateQueued = false;
};
