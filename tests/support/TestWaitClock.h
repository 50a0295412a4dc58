#pragma once
// The clock of the waits on held files (HeldFileWait) in the tests: real
// time, as the program's, but a round asked to pause no time or less is a
// wait gone past its own end, which would turn or sleep for ever. The test
// fails there and the test program ends at once, instead of hanging until
// CTest's timeout ends it without a word.

#include "platform/HeldFileWait.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <cstdlib>

inline HeldFileWait::Clock TestWaitClock()
{
    return {[] {
                static QElapsedTimer clock;
                if (!clock.isValid())
                    clock.start();
                return clock.elapsed();
            },
            [](qint64 Milliseconds) {
                if (Milliseconds <= 0) {
                    ADD_FAILURE() << "a wait on a held file went on past its end (a round of " << Milliseconds
                                  << " ms)";
                    std::fflush(nullptr);
                    std::_Exit(1);
                }
                QThread::msleep(static_cast<unsigned long>(Milliseconds));
            }};
}
