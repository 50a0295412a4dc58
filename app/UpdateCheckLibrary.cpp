/*
 * Loads a library on first need and wraps what it creates in a unique_ptr. Create goes through
 * Load every time, so a failed load is tried again on the next call, while m_loaded remembers a
 * success. Read ErrorString only after a failure: once loaded, a successful Create leaves the old
 * text.
 */
#include "app/UpdateCheckLibrary.h"

#include <QDir>
#include <QFileInfo>

UpdateCheckLibrary::UpdateCheckLibrary(const QString& ProgramFolder)
{
    m_library.setFileName(QDir(ProgramFolder).filePath(QStringLiteral(PRAVIK_UPDATE_CHECK_LIBRARY_FILE)));
}

QString UpdateCheckLibrary::FilePath() const
{
    return m_library.fileName();
}

bool UpdateCheckLibrary::Load()
{
    if (m_loaded)
        return true;
    m_error.clear();
    // Only the file of the program folder: never one found elsewhere on the
    // library search path.
    if (!QFileInfo(m_library.fileName()).isFile()) {
        m_error = QStringLiteral("ファイルが見つかりません。");
        return false;
    }
    if (!m_library.load()) {
        m_error = m_library.errorString();
        return false;
    }
    const auto version = reinterpret_cast<PravikUpdateCheck_InterfaceVersionFn>(
        m_library.resolve(PRAVIK_UPDATE_CHECK_INTERFACE_VERSION_SYMBOL));
    m_create = reinterpret_cast<PravikUpdateCheck_CreateFn>(m_library.resolve(PRAVIK_UPDATE_CHECK_CREATE_SYMBOL));
    m_destroy = reinterpret_cast<PravikUpdateCheck_DestroyFn>(m_library.resolve(PRAVIK_UPDATE_CHECK_DESTROY_SYMBOL));
    // Both members return to null on failure, so they are kept together or not at all.
    if (!version || !m_create || !m_destroy) {
        m_error = QStringLiteral("必要な関数がありません。");
        m_create = nullptr;
        m_destroy = nullptr;
        return false;
    }
    // Compared before any object is created, as the other two functions are usable only with a
    // matching interface.
    if (version() != PravikUpdateCheckInterfaceVersion) {
        m_error = QStringLiteral("バージョン %1 のライブラリです (必要なバージョン: %2)。")
                      .arg(version())
                      .arg(PravikUpdateCheckInterfaceVersion);
        m_create = nullptr;
        m_destroy = nullptr;
        return false;
    }
    m_loaded = true;
    return true;
}

UpdateCheckLibrary::Object UpdateCheckLibrary::Create()
{
    if (!Load())
        return Object(nullptr, Destroy{});
    // The deleter carries its own copy of the function pointer and does not refer back to this
    // wrapper.
    Object object(m_create(PravikUpdateCheckInterfaceVersion), Destroy{m_destroy});
    if (!object)
        m_error = QStringLiteral("オブジェクトを作成できませんでした。");
    return object;
}
