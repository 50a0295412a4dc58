#include "app/clsUpdateCheckClient.h"

#include "app/IUpdateCheckHost.h"
#include "data/clsRegistry.h"
#include "platform/MessageBoxService.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <QXmlStreamReader>

#include <exception>

namespace {

const QString kStartingUpdateChecked = QStringLiteral("StartingUpdateChecked");
const QString kOptionKey = QStringLiteral("Option");

// Enables the main window again however the check ends.
class WindowDisabled
{
public:
    explicit WindowDisabled(IUpdateCheckHost& host)
        : m_host(host)
    {
        m_host.SetUpdateCheckWindowEnabled(false);
    }
    ~WindowDisabled() { m_host.SetUpdateCheckWindowEnabled(true); }
    WindowDisabled(const WindowDisabled&) = delete;
    WindowDisabled& operator=(const WindowDisabled&) = delete;

private:
    IUpdateCheckHost& m_host;
};

} // namespace

clsUpdateCheckClient::clsUpdateCheckClient(IUpdateCheckHost& Host, clsRegistry& Registry,
                                           const QString& ProgramFolder, Application App, Factory MakeObject)
    : m_host(Host),
      m_registry(Registry),
      m_programFolder(ProgramFolder),
      m_app(std::move(App)),
      m_factory(std::move(MakeObject)),
      m_library(ProgramFolder)
{
    if (!m_factory) {
        m_factory = [this](QString& error) {
            UpdateCheckLibrary::Object object = m_library.Create();
            if (!object)
                error = QLatin1Char('\'') + m_library.FilePath() + QStringLiteral("': ") + m_library.ErrorString();
            return object;
        };
    }
}

clsUpdateCheckClient::~clsUpdateCheckClient() = default;

bool clsUpdateCheckClient::RunUpdateCheck()
{
    if (m_updateInfoFileUrl.isEmpty())
        m_updateInfoFileUrl = GetUpdateInfoFileUrl();
    if (m_updateInfoFileUrl.isEmpty())
        return true;

    WindowDisabled disabled(m_host);
    try {
        QString error;
        UpdateCheckLibrary::Object check = m_factory(error);
        if (!check) {
            MsgBox(QStringLiteral("更新チェックの機能を利用できません。\r\n\r\n") + error, MessageBoxService::Exclamation);
            return true;
        }
        return runCheck(*check);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("更新チェック中にエラーが発生しました。\r\n\r\n") + QString::fromLocal8Bit(e.what()),
               MessageBoxService::Critical);
    } catch (...) {
        MsgBox(QStringLiteral("更新チェック中にエラーが発生しました。"), MessageBoxService::Critical);
    }
    return true;
}

bool clsUpdateCheckClient::runCheck(_UpdateCheck& Check)
{
    Check.New_(QStringLiteral("Kel"), m_updateInfoFileUrl, m_app.Title, m_app.Major, m_app.Minor, m_app.Revision);
    if (!Check.CheckStart(true))
        return true;
    if (!Check.CanUpdate())
        return false;
    Check.setStartingUpdateChecked(StartingUpdateChecked());
    Check.ShowUpdateInfoDialog(m_host.UpdateCheckOwner());
    setStartingUpdateChecked(Check.StartingUpdateChecked());
    return true;
}

void clsUpdateCheckClient::HelpUpdateCheck()
{
    if (!RunUpdateCheck())
        MsgBox(QStringLiteral("新しい更新プログラムはありません。"), MessageBoxService::Information);
}

void clsUpdateCheckClient::StartupUpdateCheck()
{
    if (StartingUpdateChecked())
        RunUpdateCheck();
}

QString clsUpdateCheckClient::GetUpdateInfoFileUrl() const
{
    return ConfigValue(QStringLiteral("UpdateInfoFileUrl"));
}

QString clsUpdateCheckClient::GetHomePageUrl() const
{
    return ConfigValue(QStringLiteral("HomePageUrl"));
}

QString clsUpdateCheckClient::ConfigFilePath() const
{
    return QDir(m_programFolder).filePath(ConfigFileName());
}

QString clsUpdateCheckClient::ConfigValue(const QString& ElementName) const
{
    QFile file(ConfigFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader reader(&file);
    QString result;
    if (reader.readNextStartElement()) {
        while (reader.readNextStartElement()) {
            if (!result.isEmpty() || reader.qualifiedName() != QLatin1String("Kel")) {
                reader.skipCurrentElement();
                continue;
            }
            bool seen = false;
            while (reader.readNextStartElement()) {
                if (!seen && reader.qualifiedName() == ElementName) {
                    seen = true;
                    result = reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                } else {
                    reader.skipCurrentElement();
                }
            }
        }
    }
    // A file that is not well-formed XML gives no address at all.
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? QString() : result;
}

bool clsUpdateCheckClient::StartingUpdateChecked() const
{
    return m_registry.GetFormSettingBoolean(nullptr, kStartingUpdateChecked, true, true, kOptionKey);
}

void clsUpdateCheckClient::setStartingUpdateChecked(bool Value)
{
    m_registry.SaveFormSettingBoolean(nullptr, kStartingUpdateChecked, Value, true, kOptionKey);
}
