#include "app/clsUpdateCheckClient.h"

#include "app/IUpdateCheckHost.h"
#include "data/clsRegistry.h"
#include "platform/MessageBoxService.h"
#include "platform/RegularFile.h"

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
    // Asked for by the user, a check that cannot be made says why (the
    // start-up check stays silent).
    if (m_updateInfoFileUrl.isEmpty())
        m_updateInfoFileUrl = GetUpdateInfoFileUrl();
    if (m_updateInfoFileUrl.isEmpty()) {
        const QString path = QLatin1Char('\'') + QDir::toNativeSeparators(ConfigFilePath()) + QLatin1Char('\'');
        const QString notSet =
            QStringLiteral("更新情報ファイルのアドレスが設定されていないため、最新版の更新情報は確かめられません。\r\n\r\n");
        QString prompt;
        switch (m_configState) {
        case ConfigState::Refused:
            prompt = path + QStringLiteral(" を読み込めないため、更新情報ファイルのアドレスがわかりません。"
                                           "最新版の更新情報は確かめられません。");
            break;
        case ConfigState::Missing:
            // The settings file is not there to be edited: say so, and
            // what it holds.
            prompt = notSet + path
                     + QStringLiteral(" がありません。次の内容でこのファイルを作り、アドレスを書いてください。\r\n\r\n"
                                      "<Config><Kel><UpdateInfoFileUrl>アドレス</UpdateInfoFileUrl></Kel></Config>");
            break;
        case ConfigState::Read:
            prompt = notSet + path
                     + QStringLiteral(" の Kel 要素の UpdateInfoFileUrl 要素に、更新情報ファイルのアドレスを書いてください。");
            break;
        }
        MsgBox(prompt, MessageBoxService::Information);
        return;
    }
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
    const QString path = ConfigFilePath();
    // The settings are read within the same bounds as the update
    // information: a file far larger than settings are, or nested deeper,
    // is not read (and said so), and texts are gathered without recursion.
    // The file is read for each setting and, until an address is found, at
    // every check: a refused file is reported once in a run.
    m_configState = ConfigState::Read;
    auto refuse = [&](const QString& why) {
        m_configState = ConfigState::Refused;
        if (!m_refusalReported) {
            m_refusalReported = true;
            MsgBox(QLatin1Char('\'') + path + QStringLiteral("' ") + why
                       + QStringLiteral("\r\n\r\n既定の設定のまま続けます。"),
                   MessageBoxService::Exclamation);
        }
        return QString();
    };
    if (!RegularFile::Exists(path)) {
        m_configState = ConfigState::Missing;
        return QString();
    }
    QFile file;
    if (!RegularFile::OpenForRead(file, path)) {
        if (RegularFile::IsOtherThanRegular(path))
            return refuse(QStringLiteral("は通常のファイルではないため、読み込みませんでした。"));
        // Unreadable (no permission): no address, and no warning at each
        // start; the Help menu's check says that the file cannot be read.
        m_configState = ConfigState::Refused;
        return QString();
    }
    const QByteArray text = file.read(MaxConfigSize + 1);
    if (text.size() > MaxConfigSize)
        return refuse(QStringLiteral("は設定ファイルとしては大きすぎるため (%1 バイトまで)、読み込みませんでした。")
                          .arg(MaxConfigSize));

    QXmlStreamReader reader(text);
    QString result;
    int depth = 0;
    bool inKel = false;       // in a Kel element (depth 2) while no address is found
    bool elementSeen = false; // its first ElementName was met
    bool reading = false;     // inside that element (depth 3 and below)
    QString gathered;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > MaxConfigDepth)
                return refuse(QStringLiteral("は要素の入れ子が深すぎるため (%1 段まで)、読み込みませんでした。")
                                  .arg(MaxConfigDepth));
            if (depth == 2) {
                inKel = result.isEmpty() && reader.qualifiedName() == QLatin1String("Kel");
                elementSeen = false;
            } else if (depth == 3 && inKel && !elementSeen && reader.qualifiedName() == ElementName) {
                elementSeen = true;
                reading = true;
                gathered.clear();
            }
            break;
        case QXmlStreamReader::EndElement:
            if (reading && depth == 3) {
                reading = false;
                result = gathered.trimmed();
            }
            if (depth == 2)
                inKel = false;
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            if (reading)
                gathered += reader.text();
            break;
        default:
            break;
        }
    }
    // A file that is not well-formed XML gives no address at all, and is
    // a file that cannot be read.
    if (reader.hasError()) {
        m_configState = ConfigState::Refused;
        return QString();
    }
    return result;
}

bool clsUpdateCheckClient::StartingUpdateChecked() const
{
    return m_registry.GetFormSettingBoolean(nullptr, kStartingUpdateChecked, true, true, kOptionKey);
}

void clsUpdateCheckClient::setStartingUpdateChecked(bool Value)
{
    m_registry.SaveFormSettingBoolean(nullptr, kStartingUpdateChecked, Value, true, kOptionKey);
}
