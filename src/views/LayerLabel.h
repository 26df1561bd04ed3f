#pragma once

#include <QFont>
#include <QWidget>

// One line of text of a translucent layer, painted in the host's text colour at its own opacity
// times the layer's. A text too long for the width it gets is cut with an ellipsis.
class LayerLabel : public QWidget
{
    Q_OBJECT

public:
    LayerLabel(const QFont &font, qreal opacity, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    qreal m_opacity;
};
