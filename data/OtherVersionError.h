#pragma once
// The refusal of a save that finds at its path a file other than the
// version its caller knows (modDataAccess::WriteFileReplacing): another
// program wrote other bytes there, in place or by a file put in its place,
// since the caller read or last wrote it, or the file cannot be read to
// tell. A DaoError of number -1 with the word
// (modDataAccess::ChangedSinceText), told apart from the others so that a
// caller may ask its user whether to write over that version, and carrying
// how the file stood so that the question fits it.

#include "platform/DaoError.h"
#include "platform/FileVersion.h"

class OtherVersionError : public DaoError
{
public:
    OtherVersionError(const QString& Text, FileVersion::Look Look);

    // Changed (other bytes, or another file at the path) or Unreadable (the
    // bytes could not be read and the stamp is not the one known).
    FileVersion::Look Look() const { return m_look; }

private:
    FileVersion::Look m_look;
};
