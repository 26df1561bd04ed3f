#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// In a view where the wheel should move the view, not the values: a slider or a combo box inside
// `root` changes by the wheel only once the user has focused it (a click or Tab), not when it got
// the focus only because its window opened. Before that a wheel turn over it goes on to what
// holds it, so a scrolled form scrolls on under the pointer. It covers the controls made later
// too, and ends with `root`.
class WheelNeedsFocus : public QObject
{
    Q_OBJECT

public:
    explicit WheelNeedsFocus(QWidget *root);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_root;
    // The control the user focused last, while it has the focus.
    QPointer<QWidget> m_userFocused;
};
