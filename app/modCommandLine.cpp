#include "app/modCommandLine.h"

#include "platform/RegularFile.h"

#include <QDir>

namespace modCommandLine {

namespace {

// Name taken from StartFolder when it is relative.
QString fromStartFolder(const QString& Name, const QString& StartFolder)
{
    if (StartFolder.isEmpty() || QDir::isAbsolutePath(Name))
        return Name;
    return QDir::cleanPath(QDir(StartFolder).absoluteFilePath(Name));
}

} // namespace

QString DocumentPath(const QString& CommandLine, const QString& StartFolder)
{
    QString path = CommandLine.trimmed();
    if (path.isEmpty())
        return QString();
    // Whatever stands at the whole name (a folder or a pipe as well) is
    // what it names: the open says what it is.
    if (!RegularFile::Exists(fromStartFolder(path, StartFolder))) {
        if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
            path = path.mid(1, path.size() - 2);
        else if (const qsizetype blank = path.indexOf(QLatin1Char(' ')); blank >= 0)
            path = path.left(blank);
    }
    return fromStartFolder(path, StartFolder);
}

} // namespace modCommandLine
