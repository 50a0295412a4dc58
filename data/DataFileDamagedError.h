#pragma once
// The error of a data file whose bytes cannot be read as a data file: cut
// short, or damaged so that what it announces does not fit what follows.
// Reading it again gives the same error, so a retry cannot help. A DaoError
// of number -1 (the program's own), shown without its number.

#include "platform/DaoError.h"

class DataFileDamagedError : public DaoError
{
public:
    // Where names the place the damage was noticed ("テーブル '室'、120
    // バイト目").
    explicit DataFileDamagedError(const QString& Where);

    // A file of Size bytes, larger than Largest, the most the program
    // writes: refused by its size before it is read.
    static DataFileDamagedError TooLarge(qint64 Size, qint64 Largest);

private:
    struct Text
    {
        QString text;
    };
    explicit DataFileDamagedError(const Text& Whole);
};
