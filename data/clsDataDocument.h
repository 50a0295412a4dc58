#pragma once
// The open project document: the document's workspace and data-file handle
// (DataAccess), the answers to the handle's open events (format-version
// rule, the two repairs of stored documents made at every open), and the 27
// tables of the document kept open as table-type recordsets in the public
// members "rs" + table name. No index is selected on them when they are
// opened: every user selects the index it seeks on before each Seek, and
// users that need their own position take a Clone.
//
// Saving closes every recordset of the working copy, members included; when
// the save reopens the copy the members are replaced by freshly opened
// recordsets, so recordsets and clones kept across a save are closed.
//
// One document is the program's open document at a time (Current); making
// another one current releases the previous one, which closes its database
// and deletes its working copy.

#include "data/modDataAccess.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"
#include "platform/DaoWorkspace.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class clsDataAccess;
class ProgressBar;

class clsDataDocument
{
public:
    // The format version this program writes and opens unchanged.
    static constexpr const char* CurrentFormatVersion = modDataAccess::CurrentFormatVersion;
    // The application name of a document file.
    static constexpr const char* DocumentAppName = "Kel 4 Document File";
    // The file name of the empty-document template in the program folder.
    static constexpr const char* TemplateFileName = "KelDocument.qvdat";

    // Creates the workspace and the handle; opens nothing.
    clsDataDocument();
    // Releases the handle first (database closed, working copy deleted),
    // then the workspace.
    ~clsDataDocument();
    clsDataDocument(const clsDataDocument&) = delete;
    clsDataDocument& operator=(const clsDataDocument&) = delete;

    // The program's open document, or nullptr.
    static clsDataDocument* Current();
    // Makes a document the open one and releases the previous one.
    static void SetCurrent(std::unique_ptr<clsDataDocument> document);

    clsDataAccess& DataAccess() { return *mclsDataAccess; }
    const clsDataAccess& DataAccess() const { return *mclsDataAccess; }
    // Commits a pending AddNew or Edit through the handle (Modified rules of
    // clsDataAccess::RecordUpdate).
    bool RecordUpdate(DaoRecordset& Recordset);
    void RecordDelete(DaoRecordset& Recordset);
    // Field Version of Information when the file was opened (before it was
    // restamped); "" before a file is open and when Information has no row.
    QString FileVersion() const { return m_FileVersion; }
    DaoWorkspace& Workspace() { return m_Workspace; }
    DaoDatabase Database() const { return m_Database; }
    bool MessageEnabled() const;
    void SetMessageEnabled(bool value);

    // The 27 tables, in the fixed order of the document.
    DaoRecordset rsInformation;
    DaoRecordset rs一般データ;
    DaoRecordset rs設計用温湿度;
    DaoRecordset rs設計用温湿度時刻別;
    DaoRecordset rsガラス窓標準日射熱取得;
    DaoRecordset rs太陽位置;
    DaoRecordset rs見掛けの太陽高度の正接と方位角;
    DaoRecordset rs実効温度差ETD;
    DaoRecordset rs設計用地中温度;
    DaoRecordset rs方位蓄熱負荷の特性値;
    DaoRecordset rs人体発生熱;
    DaoRecordset rs非空調室条件_隣室温度差係数;
    DaoRecordset rs非空調室条件_隣室温度;
    DaoRecordset rs室内発熱スケジュール;
    DaoRecordset rs室内発熱スケジュール詳細;
    DaoRecordset rs壁体;
    DaoRecordset rs壁体構造;
    DaoRecordset rs室管理;
    DaoRecordset rs室;
    DaoRecordset rs室壁体;
    DaoRecordset rs室内条件;
    DaoRecordset rs室すきま風_扉;
    DaoRecordset rs室すきま風_窓;
    DaoRecordset rs室負荷;
    DaoRecordset rs系統;
    DaoRecordset rs系統負荷;
    DaoRecordset rs印刷;

    // The names of the 27 tables in their fixed order (the order of the
    // members above, of opening and of the upgrade's import list).
    static const QStringList& TableNames();

    // A text of the document put into the form the file stores.
    struct HeldText {
        QString Table;
        QString Field;
        QString Before;
        QString After;
    };
    // Puts every Text and Memo value of the 27 tables into the form the file
    // stores, so that what the window shows is what is saved: each
    // character that code page 932 holds as its twin becomes the twin, each
    // one it cannot hold becomes "?" as the file writes it
    // (Cp932Codec::storedText), and a Text value is cut at its field's bytes
    // (255 at most). The program's own entries are in that form already; a
    // document written by another tool may hold any text. The changed values
    // are written into the working copy, which then counts as modified, and
    // returned in the order of the tables.
    QList<HeldText> HoldTexts();
    // The one message that tells the changes of HoldTexts; empty for none.
    // Long texts are shown by their beginning.
    static QString HeldTextsMessage(const QList<HeldText>& Changes);

private:
    void mclsDataAccess_FileLoadBefore(const QString& FileName, QString& TempFileName, bool& NewFile,
                                       const QString& Version, bool& Cancel, ProgressBar*& Progress);
    void mclsDataAccess_FileOpenAfter(DaoDatabase& Database);
    // Brings a working copy of an older format version up to the current
    // one: on success TempFileName names the upgraded copy; on failure
    // Cancel is set.
    void UpgradeDocument(const QString& FileName, QString& TempFileName, const QString& Version, bool& Cancel,
                         ProgressBar* Progress);
    void FixupAfterOpen(DaoDatabase& Database);
    void FixupWallGlassRoofID(DaoDatabase& Database);
    void FixupSeriesOrder(DaoDatabase& Database);
    DaoRecordset* Member(int position);

    DaoWorkspace m_Workspace;
    std::unique_ptr<clsDataAccess> mclsDataAccess;
    DaoDatabase m_Database;
    QString m_FileVersion;
};
