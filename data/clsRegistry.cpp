#include "data/clsRegistry.h"

#include "data/RegistryListLock.h"
#include "data/modDataAccess.h"
#include "data/modUtilityMath.h"
#include "platform/Cp932Codec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace {

struct StorageSetting {
    QString file;
    bool readOnly = false;
};

StorageSetting& storageOverride(RegistryRootKey root)
{
    static StorageSetting user;
    static StorageSetting system;
    return root == HKEY_LOCAL_MACHINE ? system : user;
}

QString defaultStorageFile(RegistryRootKey root)
{
    QString base;
    if (root == HKEY_LOCAL_MACHINE) {
        const QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
        base = dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts).value(0);
        if (base.isEmpty())
            base = QStringLiteral("/etc/xdg");
    } else {
        base = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (base.isEmpty())
            base = QDir::homePath() + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/Kelvane/registry.ini");
}

std::unique_ptr<QSettings> openStore(RegistryRootKey root)
{
    return std::make_unique<QSettings>(clsRegistry::StorageFile(root), QSettings::IniFormat);
}

// The store opened for a change; none when it cannot be written.
std::unique_ptr<QSettings> openForWriting(RegistryRootKey root)
{
    if (storageOverride(root).readOnly)
        return nullptr;
    auto s = openStore(root);
    if (s->status() != QSettings::NoError || !s->isWritable())
        return nullptr;
    return s;
}

// Texts go through code page 932 as the registry holds them.
QString throughCodePage(const QString& text)
{
    return Cp932Codec::decode(Cp932Codec::encode(text));
}

// A registry key path ("A\B\C") as a settings group ("A/B/C"), without empty
// parts.
QString groupOf(const QString& keyPath)
{
    const QStringList parts = throughCodePage(keyPath).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    QStringList out;
    for (const QString& p : parts)
        out << p;
    return out.join(QLatin1Char('/'));
}

// A value name may hold characters that the settings store takes as
// separators; they are escaped.
QString valueKeyOf(const QString& valueName)
{
    QString v = throughCodePage(valueName);
    if (v.isEmpty())
        return QStringLiteral("(Default)");
    v.replace(QLatin1Char('%'), QLatin1String("%25"));
    v.replace(QLatin1Char('/'), QLatin1String("%2F"));
    v.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return v;
}

QString fullValueKey(const QString& group, const QString& valueName)
{
    return group.isEmpty() ? valueKeyOf(valueName) : group + QLatin1Char('/') + valueKeyOf(valueName);
}

bool flush(QSettings& s)
{
    s.sync();
    return s.status() == QSettings::NoError;
}

bool groupExists(QSettings& s, const QString& group)
{
    if (group.isEmpty())
        return true;
    s.beginGroup(group);
    const bool exists = !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
    s.endGroup();
    return exists;
}

} // namespace

clsRegistry::clsRegistry()
    : m_company(QStringLiteral("Tavro Systems Planning")),
      m_product(QStringLiteral("Product")),
      m_version(QStringLiteral("1.0")),
      m_section(QStringLiteral("System"))
{
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QDir::currentPath();
    m_appPath = AddPathSeparator(dir);
    m_tempFolder = modDataAccess::SystemTempFolder();
    MakeRootKeys();
}

clsRegistry& clsRegistry::Program()
{
    static clsRegistry instance;
    return instance;
}

void clsRegistry::SetStorageFile(RegistryRootKey root, const QString& iniFile, bool readOnly)
{
    storageOverride(root) = StorageSetting{iniFile, readOnly};
}

QString clsRegistry::StorageFile(RegistryRootKey root)
{
    const QString& o = storageOverride(root).file;
    return o.isEmpty() ? defaultStorageFile(root) : o;
}

void clsRegistry::MakeRootKeys()
{
    m_versionKey = QStringLiteral("Software\\") + m_company + QLatin1Char('\\') + m_product + QLatin1Char('\\')
        + m_version + QLatin1Char('\\');
    m_currentVersionKey = QStringLiteral("Software\\") + m_company + QLatin1Char('\\') + m_product
        + QStringLiteral("\\CurrentVersion\\");
}

void clsRegistry::setCompanyName(const QString& name)
{
    if (name.isEmpty())
        return;
    m_company = name;
    MakeRootKeys();
}

void clsRegistry::setProductName(const QString& name)
{
    if (name.isEmpty())
        return;
    m_product = name;
    MakeRootKeys();
}

void clsRegistry::setVersionName(const QString& name)
{
    if (name.isEmpty())
        return;
    m_version = name;
    MakeRootKeys();
}

QString clsRegistry::FullKeyPath(const QString& SubKey, int RootKind) const
{
    switch (RootKind) {
    case 0: return m_versionKey + SubKey;
    case 1: return m_currentVersionKey + SubKey;
    default: return SubKey;
    }
}

QString clsRegistry::RegGetString(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                                  const QString& Default, int RootKind) const
{
    auto s = openStore(RootKey);
    if (s->status() != QSettings::NoError)
        return Default;
    const QVariant v = s->value(fullValueKey(groupOf(FullKeyPath(SubKey, RootKind)), ValueName));
    if (!v.isValid())
        return Default;
    QString text;
    switch (v.typeId()) {
    case QMetaType::QString: text = v.toString(); break;
    case QMetaType::QStringList: text = v.toStringList().join(QLatin1Char(',')); break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt: text = QString::number(qint32(v.toLongLong())); break;
    default: return Default; // bytes and other kinds are not text
    }
    const qsizetype nul = text.indexOf(QChar(0));
    return nul >= 0 ? text.left(nul) : text;
}

bool clsRegistry::RegSetString(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                               const QString& Value, int RootKind)
{
    auto s = openForWriting(RootKey);
    if (!s)
        return false;
    s->setValue(fullValueKey(groupOf(FullKeyPath(SubKey, RootKind)), ValueName), throughCodePage(Value));
    return flush(*s);
}

qint32 clsRegistry::RegGetLong(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                               qint32 Default, int RootKind) const
{
    return modUtilityMath::ValLongClamped(RegGetString(RootKey, SubKey, ValueName, QString::number(Default), RootKind));
}

bool clsRegistry::RegSetLong(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                             qint32 Value, int RootKind)
{
    auto s = openForWriting(RootKey);
    if (!s)
        return false;
    s->setValue(fullValueKey(groupOf(FullKeyPath(SubKey, RootKind)), ValueName), Value);
    return flush(*s);
}

QString clsRegistry::RegGetBinary(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                                  const QString& Default, int RootKind) const
{
    auto s = openStore(RootKey);
    if (s->status() != QSettings::NoError)
        return Default;
    const QVariant v = s->value(fullValueKey(groupOf(FullKeyPath(SubKey, RootKind)), ValueName));
    if (!v.isValid() || v.typeId() != QMetaType::QByteArray)
        return Default;
    return Cp932Codec::decode(v.toByteArray());
}

bool clsRegistry::RegSetBinary(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                               const QString& Value, int RootKind)
{
    auto s = openForWriting(RootKey);
    if (!s)
        return false;
    s->setValue(fullValueKey(groupOf(FullKeyPath(SubKey, RootKind)), ValueName), Cp932Codec::encode(Value));
    return flush(*s);
}

bool clsRegistry::RegDeleteCompany(RegistryRootKey RootKey)
{
    return RegDeleteKey(RootKey, QStringLiteral("Software\\") + m_company, 2);
}

bool clsRegistry::RegDeleteProduct(RegistryRootKey RootKey)
{
    return RegDeleteKey(RootKey, QStringLiteral("Software\\") + m_company + QLatin1Char('\\') + m_product, 2);
}

bool clsRegistry::RegDeleteVersion(RegistryRootKey RootKey)
{
    return RegDeleteKey(RootKey,
                        QStringLiteral("Software\\") + m_company + QLatin1Char('\\') + m_product
                            + QLatin1Char('\\') + m_version,
                        2);
}

bool clsRegistry::RegDeleteKey(RegistryRootKey RootKey, const QString& SubKey, int RootKind)
{
    QString path = FullKeyPath(SubKey, RootKind);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    const QString group = groupOf(path);
    if (group.isEmpty())
        return false; // never the whole root
    {
        auto s = openStore(RootKey);
        if (s->status() != QSettings::NoError || !groupExists(*s, group))
            return false;
    }
    // Sub-keys first, one at a time, each asked for afresh; a sub-key that
    // survives its deletion ends the operation instead of being tried again.
    QString previous;
    for (;;) {
        const QString child = RegEnumKey(RootKey, path, 2);
        if (child.isEmpty())
            break;
        if (child == previous)
            return false;
        if (!RegDeleteKey(RootKey, path + QLatin1Char('\\') + child, 2))
            return false;
        previous = child;
    }
    auto s = openForWriting(RootKey);
    if (!s)
        return false;
    // A key that held only sub-keys is gone with them.
    if (groupExists(*s, group)) {
        s->remove(group);
        if (!flush(*s))
            return false;
    }
    return !groupExists(*s, group);
}

bool clsRegistry::RegDeleteValue(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                                 int RootKind)
{
    auto s = openForWriting(RootKey);
    const QString group = groupOf(FullKeyPath(SubKey, RootKind));
    if (!s || !groupExists(*s, group))
        return false;
    const QString key = fullValueKey(group, ValueName);
    if (!s->contains(key))
        return false;
    s->remove(key);
    return flush(*s) && !s->contains(key);
}

QString clsRegistry::RegEnumKey(RegistryRootKey RootKey, const QString& SubKey, int RootKind)
{
    if (!SubKey.isEmpty()) {
        m_enumRoot = RootKey;
        m_enumPath = FullKeyPath(SubKey, RootKind);
        m_enumIndex = 0;
    }
    auto s = openStore(m_enumRoot);
    const QString group = groupOf(m_enumPath);
    if (s->status() != QSettings::NoError || !groupExists(*s, group))
        return QString();
    if (!group.isEmpty())
        s->beginGroup(group);
    const QStringList children = s->childGroups();
    const QString name = m_enumIndex >= 0 && m_enumIndex < children.size() ? children.at(m_enumIndex) : QString();
    ++m_enumIndex;
    return name;
}

QString clsRegistry::GetSpecialFolder(int FolderID)
{
    QStandardPaths::StandardLocation loc;
    switch (FolderID) {
    case CSIDL_DESKTOP: loc = QStandardPaths::DesktopLocation; break;
    case CSIDL_PERSONAL: loc = QStandardPaths::DocumentsLocation; break;
    case CSIDL_APPDATA:
    case CSIDL_LOCAL_APPDATA: loc = QStandardPaths::GenericDataLocation; break;
    case CSIDL_INTERNET_CACHE: loc = QStandardPaths::GenericCacheLocation; break;
    case CSIDL_MYPICTURES: loc = QStandardPaths::PicturesLocation; break;
    case CSIDL_COMMON_APPDATA: {
        const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
        return all.size() > 1 ? all.last() : QString();
    }
    default: return QString();
    }
    return QStandardPaths::writableLocation(loc);
}

QString clsRegistry::AddPathSeparator(const QString& Path)
{
    return Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
}

QString clsRegistry::TempFolder()
{
    m_tempFolder = modDataAccess::SystemTempFolder();
    return m_tempFolder;
}

void clsRegistry::CreateFolders(const QString& Path)
{
    QDir root;
    for (qsizetype i = 0; i <= Path.size(); ++i) {
        if (i < Path.size() && Path.at(i) != QLatin1Char('/'))
            continue;
        const QString folder = Path.left(i);
        if (folder.isEmpty() || QFileInfo(folder).isDir())
            continue;
        root.mkdir(folder); // a failure is noticed by whoever uses the folder
    }
}

QString clsRegistry::FormKeyName(const QObject* Form, bool UseSection, const QString& KeyName) const
{
    QString key = KeyName;
    if (key.isEmpty() && Form)
        key = Form->objectName().mid(3);
    return UseSection ? m_section + QLatin1Char('\\') + key : key;
}

QString clsRegistry::GetFormSetting(const QObject* Form, const QString& ValueName, const QString& Default,
                                    bool UseSection, const QString& KeyName) const
{
    return RegGetString(HKEY_CURRENT_USER, FormKeyName(Form, UseSection, KeyName), ValueName, Default, 0);
}

qint32 clsRegistry::GetFormSettingLong(const QObject* Form, const QString& ValueName, qint32 Default,
                                       bool UseSection, const QString& KeyName) const
{
    return RegGetLong(HKEY_CURRENT_USER, FormKeyName(Form, UseSection, KeyName), ValueName, Default, 0);
}

bool clsRegistry::GetFormSettingBoolean(const QObject* Form, const QString& ValueName, bool Default,
                                        bool UseSection, const QString& KeyName) const
{
    return GetFormSettingLong(Form, ValueName, Default ? 1 : 0, UseSection, KeyName) != 0;
}

QString clsRegistry::GetFormSettingBinary(const QObject* Form, const QString& ValueName, const QString& Default,
                                          bool UseSection, const QString& KeyName) const
{
    return RegGetBinary(HKEY_CURRENT_USER, FormKeyName(Form, UseSection, KeyName), ValueName, Default, 0);
}

void clsRegistry::SaveFormSetting(const QObject* Form, const QString& ValueName, const QString& Value,
                                  bool UseSection, const QString& KeyName)
{
    RegSetString(HKEY_CURRENT_USER, FormKeyName(Form, UseSection, KeyName), ValueName, Value, 0);
}

void clsRegistry::SaveFormSettingLong(const QObject* Form, const QString& ValueName, qint32 Value,
                                      bool UseSection, const QString& KeyName)
{
    RegSetLong(HKEY_CURRENT_USER, FormKeyName(Form, UseSection, KeyName), ValueName, Value, 0);
}

void clsRegistry::SaveFormSettingDWord(const QObject* Form, const QString& ValueName, qint32 Value,
                                       bool UseSection, const QString& KeyName)
{
    SaveFormSettingLong(Form, ValueName, Value, UseSection, KeyName);
}

void clsRegistry::SaveFormSettingBoolean(const QObject* Form, const QString& ValueName, bool Value,
                                         bool UseSection, const QString& KeyName)
{
    SaveFormSettingLong(Form, ValueName, Value ? 1 : 0, UseSection, KeyName);
}

void clsRegistry::SaveFormSettingBinary(const QObject* Form, const QString& ValueName, const QString& Value,
                                        bool UseSection, const QString& KeyName)
{
    RegSetBinary(HKEY_CURRENT_USER, FormKeyName(Form, UseSection, KeyName), ValueName, Value, 0);
}

void clsRegistry::FileHistoryClear()
{
    const RegistryListLock lock;
    const QString missing = QStringLiteral("\t");
    for (int n = 1;; ++n) {
        const QString name = FileHistoryValueName() + QString::number(n);
        if (GetFormSetting(nullptr, name, missing, true, MainKeyName()) == missing)
            break;
        if (!RegDeleteValue(HKEY_CURRENT_USER, FormKeyName(nullptr, true, MainKeyName()), name, 0))
            break; // a value that cannot be deleted would be found again
    }
}

int clsRegistry::GetFileHistory(QStringList& Files) const
{
    Files.clear();
    for (int n = 1;; ++n) {
        const QString f = GetFormSetting(nullptr, FileHistoryValueName() + QString::number(n), QString(), true,
                                         MainKeyName());
        if (f.isEmpty())
            break;
        Files << f;
    }
    return int(Files.size());
}

void clsRegistry::SaveFileHistory(const QStringList& Files, int Count)
{
    const RegistryListLock lock;
    FileHistoryClear();
    for (int i = 0; i < Count && i < Files.size(); ++i) {
        if (Files.at(i).isEmpty())
            break;
        SaveFormSetting(nullptr, FileHistoryValueName() + QString::number(i + 1), Files.at(i), true,
                        MainKeyName());
    }
}

clsRegistry::WindowPlacement clsRegistry::ParseWindowValue(const QString& text)
{
    WindowPlacement p;
    if (text.isEmpty())
        return p;
    QString rest = text;
    int numbers[5] = {0, 0, 0, 0, 0};
    int count = 0;
    for (int i = 0; i < 5 && !rest.isEmpty(); ++i) {
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        const QString part = comma < 0 ? rest : rest.left(comma);
        numbers[i] = modUtilityMath::ValLongClamped(part);
        ++count;
        rest = comma < 0 ? QString() : rest.mid(comma + 1);
    }
    p.Left = numbers[0];
    p.Top = numbers[1];
    p.Width = numbers[2];
    p.Height = numbers[3];
    p.State = numbers[4] >= 0 && numbers[4] <= 2 ? numbers[4] : 0;
    p.Valid = count >= 4 && p.Width > 0 && p.Height > 0;
    return p;
}

QString clsRegistry::WindowValueText(const QRect& normal, int state)
{
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(normal.left())
        .arg(normal.top())
        .arg(normal.width())
        .arg(normal.height())
        .arg(state);
}

QRect clsRegistry::CascadeRect(const QRect& normal, int d, const QRect& workArea)
{
    // Edges as the window system gives them: right and bottom exclusive.
    int left = normal.left(), top = normal.top();
    int right = left + normal.width(), bottom = top + normal.height();
    const int workRight = workArea.left() + workArea.width();
    const int workBottom = workArea.top() + workArea.height();
    if (right + d < workRight) {
        left += d;
        right += d;
    } else {
        const int width = right - left;
        left = workRight - right;
        right = left + width;
    }
    if (bottom + d < workBottom) {
        top += d;
        bottom += d;
    } else {
        const int height = bottom - top;
        top = workBottom - bottom;
        bottom = top + height;
    }
    return QRect(left, top, right - left, bottom - top);
}
