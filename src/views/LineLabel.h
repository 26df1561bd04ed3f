#pragma once

#include <QColor>
#include <QWidget>

// One line of text in the host's text colour at an opacity, never wrapped: when the layout gives
// it less than its width, it is cut with "…". Optionally with monospaced digits (never cut) or with
// an accent bar 2 wide in an 8-wide padding before the text.
class LineLabel : public QWidget
{
    Q_OBJECT

public:
    LineLabel(const QFont &font, qreal opacity, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Digits of one width, so that a changing number keeps its width.
    void setMonospacedDigits(bool on);
    void setLeadingBar(const QColor &colour);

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
};
