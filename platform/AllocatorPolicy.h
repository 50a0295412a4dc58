#pragma once
// How the C library's allocator hands out and gives back large blocks.
//
// The program's defaults (UseProgramDefaults, at start-up): blocks up to
// 32 MiB come from the heap and the heap keeps up to 64 MiB of freed memory
// at its top. Painting and writing PDF pages grows and frees large buffers
// page after page; taking each from the system and giving it back (the
// allocator's own start) costs a page fault per page of every buffer.
//
// FreshLargeBlocks, while an instance lives: blocks of 128 KiB and more are
// taken from the system as fresh zero pages, which cost memory only where
// they are written. Writing a workbook keeps such a block per sheet until
// the file is complete, and writes a few hundred bytes of it; from the heap
// every block would be cleared, and so held, whole. The last instance to end
// puts the program's defaults back.
class AllocatorPolicy
{
public:
    static void UseProgramDefaults();

    class FreshLargeBlocks
    {
    public:
        FreshLargeBlocks();
        ~FreshLargeBlocks();
        FreshLargeBlocks(const FreshLargeBlocks&) = delete;
        FreshLargeBlocks& operator=(const FreshLargeBlocks&) = delete;
    };
};
