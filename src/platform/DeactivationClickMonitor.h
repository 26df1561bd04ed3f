#pragma once

#include "OutsideClickMonitor.h"

#include <QMetaObject>

// Where no click elsewhere can be seen, the application losing activation stands for it: a click
// on the desktop or in another program takes the activation away.
class DeactivationClickMonitor : public OutsideClickMonitor
{
public:
    ~DeactivationClickMonitor() override;

protected:
    void setWatching(bool on) override;

private:
    QMetaObject::Connection m_connection;
};
