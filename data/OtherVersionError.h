#pragma once
// The refusal of a save that finds at its path a file other than the
// version its caller knows (modDataAccess::WriteFileReplacing): another
// program wrote other bytes there, in place or by a file put in its place,
// since the caller read or last wrote it. A DaoError of number -1 with the
// word (modDataAccess::ChangedSinceText), told apart from the others so
// that a caller may ask its user whether to write over that version.

#include "platform/DaoError.h"

class OtherVersionError : public DaoError
{
public:
    explicit OtherVersionError(const QString& Text);
};
