#include "data/DataFileDamagedError.h"

DataFileDamagedError::DataFileDamagedError(const QString& Where)
    : DaoError(-1, QStringLiteral("ファイルが壊れているか途中で切れているため、読み込めません（%1）。").arg(Where))
{
}
