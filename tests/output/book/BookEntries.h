#pragma once
// The print dialog's entries for the book tests: kinds 1-25 in order, Count 1
// for the kinds asked for and 0 for the others.

#include "output/PrintItemEntry.h"

#include <algorithm>
#include <initializer_list>

inline PrintItemEntries BookEntries(std::initializer_list<int> wanted)
{
    PrintItemEntries items;
    for (int i = 0; i < 25; ++i) {
        items[size_t(i)].Kind = i + 1;
        items[size_t(i)].Count = std::count(wanted.begin(), wanted.end(), i + 1) ? 1 : 0;
    }
    return items;
}
