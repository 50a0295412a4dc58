#pragma once
// The error of a file that another program kept rewriting or replacing
// while it was read (a copy written over it in place, a synchronising tool,
// one that deletes it and writes it anew): no still,
// whole version of it could be read within the wait of the open
// (FileSnapshot). Not damage: the file may be whole once that program is
// done, and reading it again then can help. A DaoError of number -1 (the
// program's own), shown without its number; its text names the file.

#include "platform/DaoError.h"

class FileChangingError : public DaoError
{
public:
    explicit FileChangingError(const QString& Path);
};
