#include "data/clsRegistry.h"

#include "data/RegistryListLock.h"
#include "data/modDataAccess.h"
#include "data/modUtilityMath.h"
#include "platform/Cp932Codec.h"
#include "platform/FileStepSeam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <QHash>

#include <functional>
#include <memory>
#include <optional>

#include <unistd.h>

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

// The store of a scope that a batch holds open in this thread (none
// outside a batch), and whether a write went into it.
struct BatchStore {
    std::unique_ptr<QSettings> store;
    QString file;
    bool written = false;
};

BatchStore& batchStore(RegistryRootKey root)
{
    thread_local BatchStore user;
    thread_local BatchStore system;
    return root == HKEY_LOCAL_MACHINE ? system : user;
}

quint64& storeWrites()
{
    static quint64 writes = 0;
    return writes;
}

// The store as opened for one read or one change: its own, or the batch's
// while a batch of its scope lives (and names the same file).
class Store
{
public:
    explicit Store(RegistryRootKey root)
    {
        BatchStore& batch = batchStore(root);
        const QString file = clsRegistry::StorageFile(root);
        if (batch.store && batch.file == file) {
            m_settings = batch.store.get();
            m_batch = &batch;
        } else {
            m_own = std::make_unique<QSettings>(file, QSettings::IniFormat);
            m_settings = m_own.get();
        }
    }
    Store() = default;
    explicit operator bool() const { return m_settings != nullptr; }
    QSettings* operator->() const { return m_settings; }
    QSettings& operator*() const { return *m_settings; }
    // The batch whose store this is; none for a store of its own.
    BatchStore* batch() const { return m_batch; }

private:
    std::unique_ptr<QSettings> m_own;
    QSettings* m_settings = nullptr;
    BatchStore* m_batch = nullptr;
};

Store openStore(RegistryRootKey root)
{
    return Store(root);
}

// The store opened for a change; none when it cannot be written.
Store openForWriting(RegistryRootKey root)
{
    if (storageOverride(root).readOnly)
        return Store();
    Store s = openStore(root);
    if (s->status() != QSettings::NoError || !s->isWritable())
        return Store();
    return s;
}

// How earlier versions of the program stored names: through code page 932,
// a character it cannot hold as "?" and one it maps to another as that
// other one. A name so stored is still found under the name as written.
QString throughCodePage(const QString& text)
{
    return Cp932Codec::decode(Cp932Codec::encode(text));
}

// A registry key path ("A\B\C") as a settings group ("A/B/C"), without empty
// parts.
QString groupOf(const QString& keyPath)
{
    return keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

// A value name may hold characters that the settings store takes as
// separators; they are escaped.
QString valueKeyOf(const QString& valueName)
{
    QString v = valueName;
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

// The store's key of a value as written, and as an earlier version of the
// program stored it (the same key for names the code page holds).
QString valueKey(const QString& keyPath, const QString& valueName)
{
    return fullValueKey(groupOf(keyPath), valueName);
}

QString earlierValueKey(const QString& keyPath, const QString& valueName)
{
    return fullValueKey(groupOf(throughCodePage(keyPath)), throughCodePage(valueName));
}

// Changes of the per-user store kept until the settings lock can be had:
// reads in this process see them as made (a missing value for a deletion).
struct KeptValue {
    std::optional<QVariant> value;
    quint64 generation = 0;
};

QHash<QString, KeptValue>& keptValues()
{
    static QHash<QString, KeptValue> kept;
    return kept;
}

QString keptName(RegistryRootKey root, const QString& key)
{
    return clsRegistry::StorageFile(root) + QLatin1Char('\n') + key;
}

// Keeps a change of the value key that cannot be made now; write makes it
// once the lock is had.
void keepChange(RegistryRootKey root, const QString& key, std::optional<QVariant> value,
                std::function<void()> write)
{
    static quint64 generations = 0;
    const QString name = keptName(root, key);
    const quint64 generation = ++generations;
    keptValues().insert(name, KeptValue{std::move(value), generation});
    RegistryListLock::Change(QStringLiteral("ウィンドウの位置やオプションなどの設定"),
                             [name, generation, write = std::move(write)] {
                                 const auto it = keptValues().constFind(name);
                                 if (it != keptValues().constEnd() && it->generation == generation)
                                     keptValues().remove(name);
                                 write();
                             });
}

// The value read: a kept change, else the value as written, else as an
// earlier version stored it.
QVariant readValue(RegistryRootKey root, QSettings& s, const QString& keyPath, const QString& valueName)
{
    const QString key = valueKey(keyPath, valueName);
    const auto kept = keptValues().constFind(keptName(root, key));
    if (kept != keptValues().constEnd())
        return kept->value.value_or(QVariant());
    const QVariant v = s.value(key);
    if (v.isValid())
        return v;
    const QString earlier = earlierValueKey(keyPath, valueName);
    return earlier == key ? v : s.value(earlier);
}

// Whether the settings file holds Values values whole: every line ended,
// one line a value (a value's line breaks are written escaped), besides the
// sections' headings and the blank lines between them.
bool holdsEveryValue(const QString& file, qsizetype values)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return values == 0;
    const QByteArray text = f.readAll();
    if (text.isEmpty())
        return values == 0;
    if (!text.endsWith('\n'))
        return false;
    qsizetype lines = 0;
    for (const QByteArray& line : text.split('\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith('['))
            ++lines;
    return lines == values;
}

// Writes the store's changes to its file. Qt's save of a settings file
// takes a write that the disk cut short (a full disk: part of the bytes
// written, then no room) as done and puts the cut file in the whole one's
// place, which would then read as no settings at all. So the file as it was
// stays under a second name while it is written (a hard link: it takes no
// room), and goes back in place when the file written does not hold every
// value of the store: the change is then not written, and says so.
bool flush(QSettings& s)
{
    FileStepSeam::Reach(FileStepSeam::Step::Settings, s.fileName());
    const QByteArray file = QFile::encodeName(s.fileName());
    const QByteArray before = file + ".before";
    // One left by a run that ended while it wrote is of no use any more.
    ::unlink(before.constData());
    const bool kept = ::link(file.constData(), before.constData()) == 0;
    s.sync();
    ++storeWrites();
    const bool written = s.status() == QSettings::NoError;
    const bool whole = written && holdsEveryValue(s.fileName(), s.allKeys().size());
    if (kept && written && !whole)
        ::rename(before.constData(), file.constData());
    else if (kept)
        ::unlink(before.constData());
    return whole;
}

// A change written to the file: at once, or, in a batch's store, at the
// batch's end.
bool flush(Store& s)
{
    if (BatchStore* batch = s.batch()) {
        batch->written = true;
        return s->status() == QSettings::NoError;
    }
    return flush(*s);
}

// Whether a change of the scope is to be kept instead of made now: a
// per-user change made while another instance holds the settings lock.
// lock is taken for a per-user change and held until the change is made.
bool mustKeep(RegistryRootKey root, std::optional<RegistryListLock>& lock)
{
    if (root != HKEY_CURRENT_USER || storageOverride(root).readOnly)
        return false;
    lock.emplace();
    return !lock->Held();
}

bool setValue(RegistryRootKey root, const QString& keyPath, const QString& valueName, const QVariant& value)
{
    std::optional<RegistryListLock> lock;
    if (mustKeep(root, lock)) {
        keepChange(root, valueKey(keyPath, valueName), value,
                   [root, keyPath, valueName, value] { setValue(root, keyPath, valueName, value); });
        return true;
    }
    auto s = openForWriting(root);
    if (!s)
        return false;
    s->setValue(valueKey(keyPath, valueName), value);
    return flush(s);
}

// Deletes the value, as written and as an earlier version stored it.
bool deleteValue(RegistryRootKey root, const QString& keyPath, const QString& valueName)
{
    std::optional<RegistryListLock> lock;
    if (mustKeep(root, lock)) {
        {
            auto s = openStore(root);
            if (!readValue(root, *s, keyPath, valueName).isValid())
                return false;
        }
        keepChange(root, valueKey(keyPath, valueName), std::nullopt,
                   [root, keyPath, valueName] { deleteValue(root, keyPath, valueName); });
        return true;
    }
    auto s = openForWriting(root);
    if (!s)
        return false;
    const QString keys[] = {valueKey(keyPath, valueName), earlierValueKey(keyPath, valueName)};
    bool found = false;
    for (const QString& key : keys) {
        if (s->contains(key)) {
            s->remove(key);
            found = true;
        }
    }
    if (!found || !flush(s))
        return false;
    return !s->contains(keys[0]) && !s->contains(keys[1]);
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

clsRegistry::Batch::Batch(RegistryRootKey root)
    : m_root(root)
{
    BatchStore& batch = batchStore(root);
    if (batch.store)
        return;
    m_outer = true;
    batch.file = StorageFile(root);
    batch.store = std::make_unique<QSettings>(batch.file, QSettings::IniFormat);
    batch.written = false;
}

clsRegistry::Batch::~Batch()
{
    if (!m_outer)
        return;
    BatchStore& batch = batchStore(m_root);
    if (batch.written)
        flush(*batch.store);
    batch.store.reset();
    batch.file.clear();
    batch.written = false;
}

quint64 clsRegistry::StoreWrites()
{
    return storeWrites();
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
    const QVariant v = readValue(RootKey, *s, FullKeyPath(SubKey, RootKind), ValueName);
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
    return setValue(RootKey, FullKeyPath(SubKey, RootKind), ValueName, Value);
}

qint32 clsRegistry::RegGetLong(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                               qint32 Default, int RootKind) const
{
    return modUtilityMath::ValLongClamped(RegGetString(RootKey, SubKey, ValueName, QString::number(Default), RootKind));
}

bool clsRegistry::RegSetLong(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                             qint32 Value, int RootKind)
{
    return setValue(RootKey, FullKeyPath(SubKey, RootKind), ValueName, Value);
}

QString clsRegistry::RegGetBinary(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                                  const QString& Default, int RootKind) const
{
    auto s = openStore(RootKey);
    if (s->status() != QSettings::NoError)
        return Default;
    const QVariant v = readValue(RootKey, *s, FullKeyPath(SubKey, RootKind), ValueName);
    if (!v.isValid() || v.typeId() != QMetaType::QByteArray)
        return Default;
    return Cp932Codec::decode(v.toByteArray());
}

bool clsRegistry::RegSetBinary(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                               const QString& Value, int RootKind)
{
    return setValue(RootKey, FullKeyPath(SubKey, RootKind), ValueName, Cp932Codec::encode(Value));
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
    // A key is deleted now or not at all.
    std::optional<RegistryListLock> lock;
    if (mustKeep(RootKey, lock))
        return false;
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
        if (!flush(s))
            return false;
    }
    return !groupExists(*s, group);
}

bool clsRegistry::RegDeleteValue(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                                 int RootKind)
{
    return deleteValue(RootKey, FullKeyPath(SubKey, RootKind), ValueName);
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
    if (!group.isEmpty())
        s->endGroup();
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
    RegistryListLock::Change(RecentFilesText(), [registry = *this] {
        const QString missing = QStringLiteral("\t");
        for (int n = 1;; ++n) {
            const QString name = FileHistoryValueName() + QString::number(n);
            if (registry.GetFormSetting(nullptr, name, missing, true, MainKeyName()) == missing)
                break;
            if (!deleteValue(HKEY_CURRENT_USER, registry.FullKeyPath(registry.FormKeyName(nullptr, true, MainKeyName()), 0),
                             name))
                break; // a value that cannot be deleted would be found again
        }
    });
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
    RegistryListLock::Change(RecentFilesText(), [registry = *this, Files, Count]() mutable {
        registry.FileHistoryClear();
        for (int i = 0; i < Count && i < Files.size(); ++i) {
            if (Files.at(i).isEmpty())
                break;
            registry.SaveFormSetting(nullptr, FileHistoryValueName() + QString::number(i + 1), Files.at(i), true,
                                     MainKeyName());
        }
    });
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
