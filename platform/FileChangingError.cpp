#include "platform/FileChangingError.h"

FileChangingError::FileChangingError(const QString& Path)
    : DaoError(-1, QLatin1Char('\'') + Path
                       + QStringLiteral("' は、ほかのプログラムがこのファイルを書き換えているか置き換えているため、読み込めません。"
                                        "そのプログラムが書き込みを終えてから、もう一度開いてください。"))
{
}
