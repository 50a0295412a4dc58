#pragma once
// The default layout of a one-partition machine on a disk of the test's own
// (a tmpfs of 64 MiB at Disk, mounted in the test's own mount namespace,
// TestMounts.h): home, with the per-user folder and the settings where the
// program keeps them (~/.config/Kelvane/registry.ini), and the temporary
// folder. Up puts HOME, TMPDIR and this process's settings on it; FillUp
// fills it.

#include "TestMounts.h"

#include "data/clsRegistry.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <utility>

class OneDisk
{
public:
    explicit OneDisk(QString Disk) : m_disk(std::move(Disk)), m_mount(TestMounts::Mount::Tmpfs(m_disk, 64 << 20)) {}

    // "" when it is up, else why not (for the test's skip).
    QString Up()
    {
        if (const QString why = m_mount.up(); !why.isEmpty())
            return why;
        for (const QString& folder : {m_disk + QStringLiteral("/tmp"), QFileInfo(Settings()).absolutePath()})
            if (!QDir().mkpath(folder))
                return QStringLiteral("'%1' cannot be made").arg(folder);
        qputenv("HOME", QFile::encodeName(m_disk + QStringLiteral("/home")));
        qputenv("TMPDIR", QFile::encodeName(m_disk + QStringLiteral("/tmp")));
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, Settings());
        return QString();
    }
    QString Settings() const { return m_disk + QStringLiteral("/home/.config/Kelvane/registry.ini"); }

    // Fills the disk with the file Name, up to its last byte but Room bytes:
    // the file, "" when it cannot be made.
    QString FillUp(const QString& Name = QStringLiteral("filler"), qint64 Room = 0) const
    {
        const QString filler = m_disk + QLatin1Char('/') + Name;
        QFile f(filler);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return QString();
        for (const int chunk : {1 << 20, 4096, 1})
            while (f.write(QByteArray(chunk, 'x')) == chunk) {
            }
        if (Room > 0 && !f.resize(std::max<qint64>(0, f.size() - Room)))
            return QString();
        return filler;
    }

private:
    QString m_disk;
    TestMounts::Mount m_mount;
};
