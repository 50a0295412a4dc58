#include "data/DataFileDamagedError.h"

#include <QLocale>

DataFileDamagedError::DataFileDamagedError(const QString& Where)
    : DaoError(-1, QStringLiteral("ファイルが壊れているか途中で切れているため、読み込めません（%1）。").arg(Where))
{
}

DataFileDamagedError::DataFileDamagedError(const Text& Whole) : DaoError(-1, Whole.text) {}

DataFileDamagedError DataFileDamagedError::TooLarge(qint64 Size, qint64 Largest)
{
    // Byte counts grouped by thousands: 2,147,483,647.
    const QLocale c(QLocale::English);
    return DataFileDamagedError(
        Text{QStringLiteral("ファイルが大きすぎるため、読み込めません（%1 バイト。このプログラムが書くファイルは %2 バイトまでです）。")
                 .arg(c.toString(Size), c.toString(Largest))});
}
