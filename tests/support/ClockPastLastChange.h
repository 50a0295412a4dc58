#pragma once
// Waits until the clock that stamps files has passed the last change of a
// file, so that a change the test makes next moves the file's times: the
// kernel takes them from a clock that steps once a tick (a few ms), and a
// change within the tick of the last one could leave the times as they
// were. Bounded by a tick, and by a cap of a second should that clock not
// step at all.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <time.h>

inline void WaitForTheClockPastLastChange(const QString& File)
{
    struct stat st;
    if (::stat(QFile::encodeName(File).constData(), &st) != 0)
        return;
    const auto later = [](const timespec& a, const timespec& b) {
        return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
    };
    timespec start;
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;) {
        timespec now;
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (later(now, st.st_ctim) && later(now, st.st_mtim))
            return;
        timespec spent;
        ::clock_gettime(CLOCK_MONOTONIC, &spent);
        if (spent.tv_sec - start.tv_sec > 1)
            return;
        const timespec pause{0, 200000};
        ::nanosleep(&pause, nullptr);
    }
}
