#pragma once

#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class ViewBackdrop;

// The short note after a wallpaper action, on a capsule of the view's material 20 px below the
// top of the view. It slides in from the top edge and out again with a critically damped spring,
// and a new note reshapes the capsule with the same spring.
class WallpaperToast : public QWidget
{
    Q_OBJECT

public:
    WallpaperToast(const ViewBackdrop &backdrop, QWidget *parent);

    void setNote(const std::optional<QString> &note);
    QString note() const { return m_note; }
    // Places the capsule in its parent; the parent calls it when it is resized.
    void place();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal presence() const;
    qreal widthNow() const;

    const ViewBackdrop &m_backdrop;
    QString m_note;
    QVariantAnimation m_presence;
    QVariantAnimation m_width;
};
