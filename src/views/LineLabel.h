#pragma once

#include <QColor>
#include <QWidget>

// One line of text in the host's text colour at an opacity (times its layer's), never wrapped: when the layout gives
// it less than its width, it is cut with "…". Optionally with monospaced digits (never cut) or with
// an accent bar 2 wide in a padding before the text; the bar stays when the text is empty.
class LineLabel : public QWidget
{
    Q_OBJECT

public:
    LineLabel(const QFont &font, qreal opacity, QWidget *parent = nullptr);
    // The same, named for the tests and the accessibility tree.
    LineLabel(const QString &objectName, const QFont &font, qreal opacity, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Digits of one width, so that a changing number keeps its width.
    void setMonospacedDigits(bool on);
    // The bar in a padding of `padding` before the text.
    void setLeadingBar(const QColor &colour, int padding = 8);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal textWidth() const;
    int leadingPadding() const;

    QString m_text;
    qreal m_opacity;
    bool m_monospacedDigits = false;
    QColor m_leadingBar;
    int m_barPadding = 8;
};
