#pragma once
// The program's settings object: per-user and machine-wide settings kept in a
// registry-like tree of keys and named values.
//
// The tree is stored through QSettings in one INI file per scope: the per-user
// scope (HKEY_CURRENT_USER) below the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config) and the machine-wide scope
// (HKEY_LOCAL_MACHINE) below the first system configuration folder
// ($XDG_CONFIG_DIRS, else /etc/xdg), both as "Kelvane/registry.ini". Key paths
// keep their registry form ("Software\Tavro Systems Planning\Kel\4.1\System\Main").
//
// Value kinds: text (REG_SZ), 32-bit number (REG_DWORD) and bytes
// (REG_BINARY). Key names, value names and texts are kept as written, any
// character included (a path may hold any). Earlier versions of the program
// stored them through code page 932 (a character it cannot hold as "?", one
// it maps to another, such as U+301C WAVE DASH, as that other one): what
// they stored reads as it did, and a name so stored is found under the name
// as written. Bytes are a text's code page 932 bytes.
//
// Nothing is cached: every read opens the store, every write is written at
// once (inside a Batch, at the batch's end). Failures never raise: reads
// give their default, writes give false.
//
// Every change of the per-user store is made under the settings lock
// (RegistryListLock). A change that cannot have it (another instance of the
// user holds it and the user chose to go on) is kept and made once the lock
// is had: a write or a value's deletion so kept gives true, and reads in
// this process see it as made; a key is deleted now or not at all.
//
// Paths of this class use "/" as the folder separator (AppPath, TempFolder,
// AddPathSeparator, CreateFolders).
//
// The window functions (placement, column layouts) need widgets and are
// defined in ui/clsRegistryWidgets.cpp (GUI library).

#include <QRect>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;
class QHeaderView;

// Root keys of the registry operations.
enum RegistryRootKey : quint32 {
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
};

// Shell special folders asked for by the program.
enum SpecialFolderID : int {
    CSIDL_DESKTOP = 0,
    CSIDL_PERSONAL = 5,      // the user's documents folder
    CSIDL_APPDATA = 26,      // the user's application-data folder
    CSIDL_LOCAL_APPDATA = 28,
    CSIDL_INTERNET_CACHE = 32,
    CSIDL_COMMON_APPDATA = 35,
    CSIDL_MYPICTURES = 39,
};

class clsRegistry
{
public:
    clsRegistry();

    // The one settings object of the program (created on first use; the
    // start-up code sets its names).
    static clsRegistry& Program();

    // Where the two scopes are stored. An empty path restores the default. A
    // read-only scope (as the machine-wide one is for an ordinary user) is
    // read, and every write or deletion in it fails.
    static void SetStorageFile(RegistryRootKey root, const QString& iniFile, bool readOnly = false);
    static QString StorageFile(RegistryRootKey root);

    // While a Batch of a scope lives, this thread's reads and changes of
    // that scope use one opening of its store, and the changes reach the
    // file once, at the batch's end: a change of many values (a record kept
    // one value an entry) reads and writes the file once, not once a value.
    // An inner batch of the same scope adds nothing. Made under the
    // settings lock, as every change of the per-user store is.
    class Batch
    {
    public:
        explicit Batch(RegistryRootKey root = HKEY_CURRENT_USER);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        RegistryRootKey m_root;
        bool m_outer = false;
    };
    // How many times this process has written a store to its file (a
    // change of one value, or a batch's changes at its end, each once): for
    // a test or a benchmark that counts them.
    static quint64 StoreWrites();

    // --- Names and key paths ---
    void MakeRootKeys();
    QString CompanyName() const { return m_company; }
    void setCompanyName(const QString& name);
    QString ProductName() const { return m_product; }
    void setProductName(const QString& name);
    QString VersionName() const { return m_version; }
    void setVersionName(const QString& name);
    QString SectionName() const { return m_section; }
    void setSectionName(const QString& name) { m_section = name; }
    static QString SetupKeyName() { return QStringLiteral("Setup"); }
    static QString MainKeyName() { return QStringLiteral("Main"); }
    static QString FileHistoryValueName() { return QStringLiteral("FileHistry"); }
    QString FullKeyPath(const QString& SubKey, int RootKind) const;

    // --- Values ---
    QString RegGetString(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                         const QString& Default = QString(), int RootKind = 0) const;
    bool RegSetString(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                      const QString& Value, int RootKind = 0);
    qint32 RegGetLong(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                      qint32 Default = 0, int RootKind = 0) const;
    bool RegSetLong(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                    qint32 Value, int RootKind = 0);
    QString RegGetBinary(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                         const QString& Default = QString(), int RootKind = 0) const;
    bool RegSetBinary(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                      const QString& Value, int RootKind = 0);

    // --- Deleting and enumerating ---
    bool RegDeleteCompany(RegistryRootKey RootKey);
    bool RegDeleteProduct(RegistryRootKey RootKey);
    bool RegDeleteVersion(RegistryRootKey RootKey);
    bool RegDeleteKey(RegistryRootKey RootKey, const QString& SubKey, int RootKind = 0);
    bool RegDeleteValue(RegistryRootKey RootKey, const QString& SubKey, const QString& ValueName,
                        int RootKind = 0);
    // A non-empty SubKey starts a new enumeration, an empty one continues it;
    // "" at the end.
    QString RegEnumKey(RegistryRootKey RootKey, const QString& SubKey, int RootKind = 0);

    // --- Folders ---
    static QString GetSpecialFolder(int FolderID);
    static QString AddPathSeparator(const QString& Path);
    QString AppPath() const { return m_appPath; }
    QString TempFolder();
    static void CreateFolders(const QString& Path);

    // --- Window settings (key below SectionName when UseSection; an empty
    // KeyName is the window's object name without its first three characters) ---
    QString FormKeyName(const QObject* Form, bool UseSection, const QString& KeyName) const;
    QString GetFormSetting(const QObject* Form, const QString& ValueName, const QString& Default,
                           bool UseSection = true, const QString& KeyName = QString()) const;
    qint32 GetFormSettingLong(const QObject* Form, const QString& ValueName, qint32 Default,
                              bool UseSection = true, const QString& KeyName = QString()) const;
    bool GetFormSettingBoolean(const QObject* Form, const QString& ValueName, bool Default,
                               bool UseSection = true, const QString& KeyName = QString()) const;
    QString GetFormSettingBinary(const QObject* Form, const QString& ValueName, const QString& Default,
                                 bool UseSection = true, const QString& KeyName = QString()) const;
    void SaveFormSetting(const QObject* Form, const QString& ValueName, const QString& Value,
                         bool UseSection = true, const QString& KeyName = QString());
    void SaveFormSettingLong(const QObject* Form, const QString& ValueName, qint32 Value,
                             bool UseSection = true, const QString& KeyName = QString());
    void SaveFormSettingDWord(const QObject* Form, const QString& ValueName, qint32 Value,
                              bool UseSection = true, const QString& KeyName = QString());
    void SaveFormSettingBoolean(const QObject* Form, const QString& ValueName, bool Value,
                                bool UseSection = true, const QString& KeyName = QString());
    void SaveFormSettingBinary(const QObject* Form, const QString& ValueName, const QString& Value,
                               bool UseSection = true, const QString& KeyName = QString());

    // --- Recent files (each change one change of the list under the
    // settings lock, or kept as a whole until the lock is had) ---
    static QString RecentFilesText() { return QStringLiteral("最近使ったファイルの一覧"); }
    void FileHistoryClear();
    int GetFileHistory(QStringList& Files) const;
    void SaveFileHistory(const QStringList& Files, int Count);

    // --- Window placement: the stored form and its arithmetic ---
    struct WindowPlacement {
        bool Valid = false; // false: nothing usable stored (the window is centred)
        int Left = 0, Top = 0, Width = 0, Height = 0;
        int State = 0; // 0 normal, 1 minimized, 2 maximized
    };
    // Reads the "Window" text "left,top,width,height,state" (pixels). A text
    // with fewer than four numbers, or a width or height that is not
    // positive, is not valid; a missing or unknown state reads 0.
    static WindowPlacement ParseWindowValue(const QString& text);
    static QString WindowValueText(const QRect& normal, int state);
    // The rectangle shifted by d for a cascaded placement inside the work area.
    static QRect CascadeRect(const QRect& normal, int d, const QRect& workArea);

    // Widget functions (ui/clsRegistryWidgets.cpp). Owner nullptr in
    // LoadWindowPosition and CenterForm means the screen.
    void LoadWindowPosition(QWidget* Form, const QString& KeyName = QString(), QWidget* Owner = nullptr,
                            bool NotMinimized = true);
    void SaveWindowPosition(QWidget* Form, const QString& KeyName = QString(), bool Cascade = false);
    static void CenterForm(QWidget* Form, QWidget* Owner, bool KeepInWorkArea);
    static void FitFormToWorkArea(QWidget* Form);
    // The column layout of a list (its header): "width,position,width,position,...".
    void LoadColumnWidths(const QObject* Form, const QString& ValueName, QHeaderView* Header,
                          const QString& KeyName = QString());
    void SaveColumnWidths(const QObject* Form, const QString& ValueName, const QHeaderView* Header,
                          const QString& KeyName = QString());

private:
    QString m_versionKey;
    QString m_currentVersionKey;
    QString m_company;
    QString m_product;
    QString m_version;
    QString m_section;
    QString m_appPath;
    QString m_tempFolder;
    // Enumeration state of RegEnumKey.
    RegistryRootKey m_enumRoot = HKEY_CURRENT_USER;
    QString m_enumPath;
    qint32 m_enumIndex = 0;
};
