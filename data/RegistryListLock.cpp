#include "data/RegistryListLock.h"

#include "data/clsRegistry.h"
#include "platform/FileShareLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <unistd.h>

namespace {

int& depth()
{
    static int held = 0;
    return held;
}

FileShareLock& lockFile()
{
    static FileShareLock file;
    return file;
}

} // namespace

RegistryListLock::RegistryListLock()
{
    if (depth()++ > 0)
        return;
    const QString settings = clsRegistry::StorageFile(HKEY_CURRENT_USER);
    const QString name = settings + QStringLiteral(".lists.lock");
    QDir().mkpath(QFileInfo(settings).absolutePath());
    QElapsedTimer waited;
    waited.start();
    while (!lockFile().OpenWriteDenyWrite(name, true)) {
        if (waited.elapsed() > 10000 || !QFileInfo(name).isFile())
            return;
        ::usleep(1000);
    }
}

RegistryListLock::~RegistryListLock()
{
    if (--depth() > 0 || !lockFile().IsOpen())
        return;
    // The settings store takes a file as unchanged when its size and its
    // time to the millisecond are: the next holder's writes come at least a
    // millisecond after these.
    ::usleep(2000);
    lockFile().Close();
}
