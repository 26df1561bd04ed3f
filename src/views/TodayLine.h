#pragma once

#include <QString>
#include <QWidget>

// Today's weather beside the big reading: the condition with its symbol and, when the forecast
// has days, today's high and low under it.
class TodayLine : public QWidget
{
    Q_OBJECT

public:
    explicit TodayLine(QWidget *parent = nullptr);

    // `highLow` empty leaves the second line out. The symbol is in the text's colour on the light
    // look and in its own colours otherwise.
    void setToday(const QString &symbol, const QString &condition, const QString &highLow, bool light);
    QString condition() const { return m_condition; }
    QString highLow() const { return m_highLow; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QString m_condition;
    QString m_highLow;
    bool m_light = false;
};
