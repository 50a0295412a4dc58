#include "data/OtherVersionError.h"

OtherVersionError::OtherVersionError(const QString& Text) : DaoError(-1, Text) {}
