#pragma once

#include <QString>
#include <QWidget>

// The two-hour rain line of the weather column with the accent bar at its leading edge. An empty
// line keeps one line's height, so the bar stays.
class RainLine : public QWidget
{
    Q_OBJECT

public:
    explicit RainLine(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};
