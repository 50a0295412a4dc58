#include "data/OtherVersionError.h"

OtherVersionError::OtherVersionError(const QString& Text, FileVersion::Look Look) : DaoError(-1, Text), m_look(Look)
{
}
