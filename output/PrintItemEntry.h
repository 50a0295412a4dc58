#pragma once
// One entry of the output item array that the print and file-output dialogs
// hand to the main window's runs: always 25 entries, in the order of the
// dialog's list. Kind is the report kind 1-25 of a print run (the list number
// 1-5 of a file-output run), 0 in an entry that holds nothing; Count is the
// number of pages the entry is expected to produce, 0 when it is not output.

#include <array>
#include <cstdint>

struct PrintItemEntry
{
    std::int32_t Kind = 0;
    std::int32_t Count = 0;
};

using PrintItemEntries = std::array<PrintItemEntry, 25>;

// The mode of a print run.
enum class PrintRunMode : std::int32_t {
    Print = 1,       // print only
    BookFile = 2,    // save the workbook file
    BookFilePrint = 3, // save the workbook file and print
    Preview = 4,     // preview on screen
};
