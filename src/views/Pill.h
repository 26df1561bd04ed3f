#pragma once

#include <QAbstractButton>

class WeatherModel;

// A capsule button of the main view: a symbol and a label in the digit face. The primary one is
// white on deep blue with no rim whatever the look; the others take the switch capsule, its rim
// and its text colour from the picture's text look. It fades to 0.75 while pressed, and stands at
// 0.4 while disabled.
class Pill : public QAbstractButton
{
    Q_OBJECT

public:
    Pill(const QString &text, const QString &symbol, bool primary, WeatherModel &model, QWidget *parent = nullptr);

    bool isPrimary() const { return m_primary; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QString m_symbol;
    bool m_primary;
    WeatherModel &m_model;
};
