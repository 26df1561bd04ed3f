#pragma once

#include <QString>
#include <QWidget>

// One hour of the hourly strip: its hour, the condition symbol and the temperature, centred over
// each other.
class HourCell : public QWidget
{
    Q_OBJECT

public:
    // The symbol is in the text's colour on the light look and in its own colours otherwise.
    HourCell(const QString &hour, const QString &symbol, const QString &temperature, bool light, QWidget *parent = nullptr);

    QString hour() const { return m_hour; }
    QString temperature() const { return m_temperature; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_hour;
    QString m_symbol;
    QString m_temperature;
    bool m_light;
};
