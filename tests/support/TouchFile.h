#pragma once
// Makes a file for a test: its folder made as needed, its contents written
// whole under another name first and then put in its place (replacing what
// was there), so that another process looking for it never sees half of it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>

// File with Contents (empty when not given); true when made.
inline bool TouchFile(const QString& File, const QByteArray& Contents = QByteArray())
{
    if (!QDir().mkpath(QFileInfo(File).absolutePath()))
        return false;
    QFile part(File + QStringLiteral(".part"));
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate) || part.write(Contents) != Contents.size())
        return false;
    part.close();
    return std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(File).constData()) == 0;
}
