#pragma once
// The update check of one run of a program (the library's object behind
// _UpdateCheck, see UpdateCheckApi.h for the caller's view).
//
// CheckStart clears the kept entry, fetches the update-information file
// (DownloadUpdateInfoText), reads its entries (ParseUpdateInfoXml), picks
// the first entry whose scope holds the running version (FindUpdateInfo) and
// keeps it when its LatestVersion is newer than the running version.
//
// The update-information file is XML in any declared encoding: a document
// element of any name; the first of its child elements whose name equals
// the product's short name with letter case ignored; every child element of
// that one is an entry, with the attributes VersionScopeMin, VersionScopeMax
// and LatestVersion and the child elements UpdateTextUrl and UpdateFileUrl
// (exact names; the last of a repeated element wins). Anything else is
// ignored; text that is not well-formed XML gives no entries.
//
// Fetching: QNetworkAccessManager on the caller's thread, which waits (user
// input held back) until the transfer ends. Redirects are followed unless
// they lead from https to http. A network error, an HTTP status of 400 or
// above, no data within the transfer timeout (20 s unless set), a whole
// transfer that has not ended by the deadline (30 s unless set, however
// slowly data keeps coming) and an answer larger than the size limit (1 MiB
// unless set; it is cut off, never buffered whole) fail: the result is
// empty and, with messageShow, one warning titled AppTitle says
// "最新版のバージョン情報を取得できませんでした。" with the reason.
//
// Reading is bounded as well, since the address may be plain http: a text
// larger than MaxUpdateInfoSize or with elements nested deeper than
// MaxElementDepth is not the expected file and gives no entries; element
// texts are gathered without recursion.

#include "updatecheck/UpdateCheckApi.h"
#include "updatecheck/UpdateInfo.h"
#include "updatecheck/Version.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class UpdateCheck final : public _UpdateCheck
{
public:
    static constexpr int DefaultTransferTimeoutMs = 20000;
    static constexpr int DefaultDeadlineMs = 30000;
    // The largest update-information file fetched and read [bytes]; the
    // real file holds a few entries of a few hundred bytes each.
    static constexpr qint64 MaxUpdateInfoSize = 1024 * 1024;
    // The deepest element nesting read: document element 1, product 2,
    // entry 3, address 4, with room for markup inside an address.
    static constexpr int MaxElementDepth = 16;

    UpdateCheck() = default;
    ~UpdateCheck() override = default;

    void New_(const QString& ProductShortName, const QString& UpdateInfoFileUrl, const QString& AppTitle,
              std::int16_t AppMajor, std::int16_t AppMinor, std::int16_t AppRevision) override;
    QString ProductShortName() const override { return m_productShortName; }
    QString UpdateInfoFileUrl() const override { return m_updateInfoFileUrl; }
    QString AppTitle() const override { return m_appTitle; }
    bool StartingUpdateChecked() const override { return m_startingUpdateChecked; }
    void setStartingUpdateChecked(bool Value) override { m_startingUpdateChecked = Value; }
    bool CheckStart(bool messageShow) override;
    bool CanUpdate() const override { return m_updateInfo.has_value(); }
    bool ShowUpdateInfoDialog(QObject* OwnerFormObj) override;

    // Read by the update dialog.
    const Version& AppVersion() const { return m_appVersion; }
    const std::optional<::UpdateInfo>& UpdateInfo() const { return m_updateInfo; }

    // The time without any data after which a transfer fails [ms].
    int TransferTimeout() const { return m_transferTimeoutMs; }
    void setTransferTimeout(int Milliseconds) { m_transferTimeoutMs = Milliseconds; }
    // The time after which a transfer fails however it goes [ms].
    int Deadline() const { return m_deadlineMs; }
    void setDeadline(int Milliseconds) { m_deadlineMs = Milliseconds; }
    // The largest answer accepted [bytes], at most MaxUpdateInfoSize.
    qint64 SizeLimit() const { return m_sizeLimit; }
    void setSizeLimit(qint64 Bytes) { m_sizeLimit = qBound<qint64>(0, Bytes, MaxUpdateInfoSize); }

    // The steps of CheckStart.
    QByteArray DownloadUpdateInfoText(bool messageShow);
    static std::vector<::UpdateInfo> ParseUpdateInfoXml(const QByteArray& Text, const QString& ProductShortName);
    static std::optional<::UpdateInfo> FindUpdateInfo(const std::vector<::UpdateInfo>& Entries,
                                                      const Version& AppVersion);

private:
    QString m_productShortName;
    QString m_updateInfoFileUrl;
    QString m_appTitle;
    Version m_appVersion;
    bool m_startingUpdateChecked = true;
    std::optional<::UpdateInfo> m_updateInfo;
    int m_transferTimeoutMs = DefaultTransferTimeoutMs;
    int m_deadlineMs = DefaultDeadlineMs;
    qint64 m_sizeLimit = MaxUpdateInfoSize;
};
