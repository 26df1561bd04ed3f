#pragma once

#include <QObject>

class QWidget;

// Makes the window of a view the active one when the view is shown, on the next turn of the
// event loop. Only then: activating again on every change would fight the window manager's
// focus-stealing prevention.
class KeepKey : public QObject
{
    Q_OBJECT

public:
    explicit KeepKey(QWidget *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_view;
};
