#pragma once
// Points TMPDIR, and with it the program's temporary folder, at a folder of
// its own for its lifetime, so that a test sees every file the code leaves
// there.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class TempFolder
{
public:
    TempFolder()
        : m_old(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    }
    ~TempFolder()
    {
        if (m_old.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_old);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    QString Path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};
