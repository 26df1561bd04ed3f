#pragma once

#include <QAbstractButton>

class QAction;

// The click-catcher the live desktop lays over the brand button of each screen's main view,
// whose own window lets every click through: a faint rounded square that opens the main window.
class MarkButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit MarkButton(QAction *openMainWindow, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
