#pragma once
// A scope guard of the design-conditions page: one event lock on every grid
// of the window (cells filled by code run no edit handling), undone when the
// scope ends, also when an error leaves it.

#include "ui/clsEditManager.h"

class GridEventLock
{
public:
    explicit GridEventLock(clsEditManager* Manager) : m_manager(Manager)
    {
        if (m_manager)
            m_manager->FlexGridsEventLock();
    }
    ~GridEventLock()
    {
        if (m_manager)
            m_manager->FlexGridsEventUnlock();
    }
    GridEventLock(const GridEventLock&) = delete;
    GridEventLock& operator=(const GridEventLock&) = delete;

private:
    clsEditManager* m_manager;
};
