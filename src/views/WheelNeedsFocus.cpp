#include "WheelNeedsFocus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QSlider>

namespace {

// The controls whose value a wheel turn changes; a scroll bar's value is the view's position.
bool changesByWheel(const QWidget *widget)
{
    return qobject_cast<const QSlider *>(widget) || qobject_cast<const QComboBox *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget);
}

// A combo box takes the focus from the wheel itself, before any filter sees the turn.
void keepWheelFromFocusing(QWidget *widget)
{
    if ((widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
}

} // namespace

WheelNeedsFocus::WheelNeedsFocus(QWidget *root)
    : QObject(root)
    , m_root(root)
{
    const QList<QWidget *> made = root->findChildren<QWidget *>();
    for (QWidget *widget : made) {
        if (changesByWheel(widget))
            keepWheelFromFocusing(widget);
    }
    // One filter for the whole tree: the controls made later are polished before they are shown.
    qApp->installEventFilter(this);
}

bool WheelNeedsFocus::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Wheel && type != QEvent::Polish && type != QEvent::FocusIn && type != QEvent::FocusOut)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !changesByWheel(widget) || !m_root->isAncestorOf(widget))
        return false;
    switch (type) {
    case QEvent::Polish:
        keepWheelFromFocusing(widget);
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // The focus a window hands its first control when it opens is not the user's; the focus
        // that goes and comes back with the window's activation, or a drop-down list, stays
        // whoever gave it.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_userFocused = type == QEvent::FocusIn ? widget : nullptr;
        return false;
    }
    default:
        break;
    }
    if (widget->hasFocus() && widget == m_userFocused)
        return false;
    // Left unaccepted, the turn goes on to the widget's parents, up to the scroll area.
    event->ignore();
    return true;
}
