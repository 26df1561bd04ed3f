#pragma once

#include "pictures/Painting.h"

#include <QAbstractButton>
#include <QImage>

#include <optional>

class LineLabel;

// The picture row of the tray panel, one button: a rounded thumbnail of the picture (a pale
// square until it is loaded), its title and its artist and date, and a chevron.
class PanelPicture : public QAbstractButton
{
    Q_OBJECT

public:
    explicit PanelPicture(QWidget *parent = nullptr);

    void setPicture(const std::optional<Painting> &painting, const QImage &image);
    // The thumbnail's rectangle in the row's coordinates.
    QRect thumbnailRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LineLabel *m_title;
    LineLabel *m_details;
    qint64 m_imageKey = 0;
    // The picture reduced to cover the thumbnail, made once per picture.
    QImage m_thumbnail;
};
