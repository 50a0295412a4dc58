#include "updatecheck/UpdateCheck.h"

#include "updatecheck/UpdateCheckUi.h"
#include "updatecheck/UpdateInfoForm.h"

#include <QApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QXmlStreamReader>

#include <memory>
#include <stdexcept>

namespace {

// The names of the update-information file.
const QString kVersionScopeMin = QStringLiteral("VersionScopeMin");
const QString kVersionScopeMax = QStringLiteral("VersionScopeMax");
const QString kLatestVersion = QStringLiteral("LatestVersion");
const QString kUpdateTextUrl = QStringLiteral("UpdateTextUrl");
const QString kUpdateFileUrl = QStringLiteral("UpdateFileUrl");

std::optional<Version> readVersion(QStringView text)
{
    Version version;
    try {
        version.New_Version(text.toString());
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
    return version;
}

// The text of the current element with the texts of all elements inside it,
// read without recursion; the reader ends on the element's end.
QString elementText(QXmlStreamReader& reader)
{
    QString text;
    int depth = 1;
    while (depth > 0) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference:
            text += reader.text();
            break;
        case QXmlStreamReader::Invalid:
            return text;
        default:
            break;
        }
    }
    return text;
}

// Whether the text is a well-formed document whose elements nest no deeper
// than UpdateCheck::MaxElementDepth.
bool wellFormedAndShallow(const QByteArray& text)
{
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > UpdateCheck::MaxElementDepth)
            return false;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return !reader.hasError();
}

UpdateInfo readEntry(QXmlStreamReader& reader)
{
    UpdateInfo info;
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        const QStringView name = attribute.qualifiedName();
        if (name == kVersionScopeMin)
            info.VersionScopeMin = readVersion(attribute.value());
        else if (name == kVersionScopeMax)
            info.VersionScopeMax = readVersion(attribute.value());
        else if (name == kLatestVersion)
            info.LatestVersion = readVersion(attribute.value());
    }
    while (reader.readNextStartElement()) {
        const QStringView name = reader.qualifiedName();
        if (name == kUpdateTextUrl)
            info.UpdateTextUrl = elementText(reader);
        else if (name == kUpdateFileUrl)
            info.UpdateFileUrl = elementText(reader);
        else
            reader.skipCurrentElement();
    }
    return info;
}

} // namespace

void UpdateCheck::New_(const QString& ProductShortName, const QString& UpdateInfoFileUrl, const QString& AppTitle,
                       std::int16_t AppMajor, std::int16_t AppMinor, std::int16_t AppRevision)
{
    m_productShortName = ProductShortName;
    m_updateInfoFileUrl = UpdateInfoFileUrl;
    m_appTitle = AppTitle;
    m_appVersion.New_MajorMinorBuildRevision(AppMajor, AppMinor, 0, AppRevision);
}

bool UpdateCheck::CheckStart(bool messageShow)
{
    m_updateInfo.reset();
    const QByteArray text = DownloadUpdateInfoText(messageShow);
    if (text.isEmpty())
        return false;
    const std::vector<::UpdateInfo> entries = ParseUpdateInfoXml(text, m_productShortName);
    if (entries.empty())
        return true;
    std::optional<::UpdateInfo> found = FindUpdateInfo(entries, m_appVersion);
    if (found && found->LatestVersion->CompareTo(m_appVersion) == 1)
        m_updateInfo = std::move(found);
    return true;
}

QByteArray UpdateCheck::DownloadUpdateInfoText(bool messageShow)
{
    QByteArray body;
    QString error;
    const QUrl url(m_updateInfoFileUrl, QUrl::StrictMode);
    if (m_updateInfoFileUrl.isEmpty() || !url.isValid() || url.isRelative()) {
        error = QStringLiteral("アドレス '") + m_updateInfoFileUrl + QStringLiteral("' は正しくありません。");
    } else {
        QNetworkAccessManager manager;
        QNetworkRequest request(url);
        request.setTransferTimeout(m_transferTimeoutMs);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        // Why the transfer was cut off by us rather than by the transfer
        // timeout (both end it as cancelled).
        enum class Cut { None, Deadline, TooLarge } cut = Cut::None;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] {
            cut = Cut::Deadline;
            reply->abort();
        });
        // The announced length is refused before the body comes; an answer
        // without one is cut off as soon as it grows beyond the limit.
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [&](qint64 received, qint64 total) {
            if (cut == Cut::None && (received > m_sizeLimit || total > m_sizeLimit)) {
                cut = Cut::TooLarge;
                reply->abort();
            }
        });
        if (!reply->isFinished()) {
            QEventLoop loop;
            QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
            deadline.start(m_deadlineMs);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            deadline.stop();
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (cut == Cut::Deadline) {
            error = QStringLiteral("サーバーから %1 秒以内に更新情報を受け取れませんでした。").arg((m_deadlineMs + 999) / 1000);
        } else if (cut == Cut::TooLarge || reply->bytesAvailable() > m_sizeLimit) {
            error = QStringLiteral("更新情報が大きすぎます (%1 バイトを超えています)。").arg(m_sizeLimit);
        } else if (status.isValid() && status.toInt() >= 400) {
            error = QStringLiteral("サーバーがエラー HTTP %1 %2 を返しました。")
                        .arg(status.toInt())
                        .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        } else if (reply->error() == QNetworkReply::OperationCanceledError) {
            // Nothing else aborts the transfer: the timeout ended it.
            error = QStringLiteral("サーバーから %1 秒以内に応答がありませんでした。")
                        .arg((m_transferTimeoutMs + 999) / 1000);
        } else if (reply->error() != QNetworkReply::NoError) {
            error = reply->errorString();
        } else {
            body = reply->readAll();
        }
    }
    if (!error.isEmpty() && messageShow) {
        UpdateCheckUi::ShowWarning(QApplication::activeWindow(), m_appTitle,
                                   QStringLiteral("最新版のバージョン情報を取得できませんでした。\r\n\r\n") + error);
    }
    return body;
}

std::vector<UpdateInfo> UpdateCheck::ParseUpdateInfoXml(const QByteArray& Text, const QString& ProductShortName)
{
    std::vector<::UpdateInfo> entries;
    // Only a well-formed document of bounded size and depth counts.
    if (Text.size() > MaxUpdateInfoSize || !wellFormedAndShallow(Text))
        return entries;
    QXmlStreamReader reader(Text);
    if (reader.readNextStartElement()) {
        const QString product = ProductShortName.toLower();
        bool productFound = false;
        while (reader.readNextStartElement()) {
            if (productFound || reader.qualifiedName().toString().toLower() != product) {
                reader.skipCurrentElement();
                continue;
            }
            productFound = true;
            while (reader.readNextStartElement())
                entries.push_back(readEntry(reader));
        }
    }
    return entries;
}

std::optional<UpdateInfo> UpdateCheck::FindUpdateInfo(const std::vector<::UpdateInfo>& Entries,
                                                      const Version& AppVersion)
{
    for (const ::UpdateInfo& entry : Entries) {
        if (!entry.VersionScopeMin || !entry.VersionScopeMax || !entry.LatestVersion)
            continue;
        if (entry.VersionScopeMin->CompareTo(AppVersion) <= 0 && AppVersion.CompareTo(*entry.VersionScopeMax) <= 0)
            return entry;
    }
    return std::nullopt;
}

bool UpdateCheck::ShowUpdateInfoDialog(QObject* OwnerFormObj)
{
    auto* owner = qobject_cast<QWidget*>(OwnerFormObj);
    if (!owner || !m_updateInfo)
        return false;
    UpdateInfoForm dialog(owner->window());
    dialog.New_(*this);
    dialog.setStartingChecked(m_startingUpdateChecked);
    dialog.exec();
    m_startingUpdateChecked = dialog.StartingChecked();
    return true;
}
