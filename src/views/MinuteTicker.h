#pragma once

#include <QObject>
#include <QTimer>

// Announces the start of every minute of the program's clock, for the views that show the time.
// One timer, aimed afresh at the next minute boundary each time it fires.
class MinuteTicker : public QObject
{
    Q_OBJECT

public:
    // The one ticker the views share; it lives as long as the process.
    static MinuteTicker &shared();

    explicit MinuteTicker(QObject *parent = nullptr);

Q_SIGNALS:
    void minuteStarted();

private:
    void aim();

    QTimer m_timer;
};
