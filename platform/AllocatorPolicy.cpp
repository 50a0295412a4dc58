/*
 * Sets glibc's malloc thresholds for the whole process. Nested scopes share one counter: only the
 * first lowers the mmap threshold, only the last restores the defaults.
 */
#include "platform/AllocatorPolicy.h"

#include <malloc.h>

namespace {

// Setting a threshold by mallopt also stops glibc from adjusting it itself.
constexpr int ProgramMmapThreshold = 32 * 1024 * 1024;
constexpr int ProgramTrimThreshold = 64 * 1024 * 1024;
constexpr int FreshBlockThreshold = 128 * 1024;

// Instances of FreshLargeBlocks alive; all on the thread that writes files.
int freshScopes = 0;

} // namespace

void AllocatorPolicy::UseProgramDefaults()
{
    mallopt(M_MMAP_THRESHOLD, ProgramMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, ProgramTrimThreshold);
}

AllocatorPolicy::FreshLargeBlocks::FreshLargeBlocks()
{
    if (freshScopes++ == 0)
        mallopt(M_MMAP_THRESHOLD, FreshBlockThreshold);
}

AllocatorPolicy::FreshLargeBlocks::~FreshLargeBlocks()
{
    if (--freshScopes == 0)
        UseProgramDefaults();
}
