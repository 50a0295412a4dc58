/*
 * Fills a new document with its creation date and the starting rows of the master data and, when
 * there is one, the user data. Plain tables are copied row by row through copyPass; the indoor
 * heat schedules, which span two tables, are merged in memory and saved once. Modification
 * recording is off throughout.
 */
#include "app/modNewDocument.h"

#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/modUtilityDB.h"
#include "model/clsIndoorHeatSchedules.h"
#include "platform/DaoField.h"
#include "platform/DaoRecordset.h"

#include <QDate>
#include <QSet>

namespace modNewDocument {

namespace {

// One copy pass: every row of the source in the order of its index "Main",
// added to the destination; master rows with every same-named field (ID
// included), user rows without their ID.
void copyPass(clsDataDocument& Document, const DaoRecordset& SourceTable, const DaoRecordset& DestTable, bool WithID)
{
    DaoRecordset source = SourceTable.Clone();
    DaoRecordset dest = DestTable.Clone();
    try {
        source.SetIndex(QStringLiteral("Main"));
        // Starts at the first row whose key is 0 or more; with no such row, as in an empty table,
        // the pass copies nothing.
        source.Seek(QStringLiteral(">="), 0);
        if (!source.NoMatch()) {
            while (!source.Eof()) {
                dest.AddNew();
                if (WithID)
                    modUtilityDB::CopyFields(source, dest);
                else
                    CopyRecordFields(source, dest);
                Document.RecordUpdate(dest);
                source.MoveNext();
            }
        }
    } catch (...) {
        source.Close();
        dest.Close();
        throw;
    }
    source.Close();
    dest.Close();
}

// Tied to the scope, so recording comes on again after an exception too. The destructor sets it on
// without regard to its earlier state.
struct RecordingOff
{
    explicit RecordingOff(clsDataAccess& a) : access(a) { access.SetModifiedEnabled(false); }
    ~RecordingOff() { access.SetModifiedEnabled(true); }
    clsDataAccess& access;
};

} // namespace

void CopyRecordFields(const DaoRecordset& Source, const DaoRecordset& Dest)
{
    // Fields are matched by name, not position: from ID, A, B into ID, A, C just A is copied.
    QSet<QString> names;
    for (const DaoField& f : Source.FieldDefs())
        if (f.Name() != QLatin1String("ID"))
            names.insert(f.Name());
    for (const DaoField& f : Dest.FieldDefs())
        if (names.contains(f.Name()))
            Dest[f.Name()] = Source[f.Name()];
}

void InitNewDocument(clsDataDocument& Document, clsDataMaster& Master, clsDataUser* User)
{
    RecordingOff off(Document.DataAccess());

    DaoRecordset information = Document.rsInformation.Clone();
    // Edits the existing first row, so the information table must already hold one.
    information.MoveFirst();
    information.Edit();
    information[QStringLiteral("CreateDate")] = DaoValue::FromDate(QDate::currentDate());
    Document.RecordUpdate(information);
    information.Close();

    // Master rows go in first and keep their IDs; user rows follow without theirs, as the same
    // number may occur in both sources.
    copyPass(Document, Master.rs一般データ, Document.rs一般データ, true);
    copyPass(Document, Master.rs人体発生熱, Document.rs人体発生熱, true);
    if (User)
        copyPass(Document, User->rs人体発生熱, Document.rs人体発生熱, false);
    copyPass(Document, Master.rs非空調室条件_隣室温度差係数, Document.rs非空調室条件_隣室温度差係数, true);
    if (User)
        copyPass(Document, User->rs非空調室条件_隣室温度差係数, Document.rs非空調室条件_隣室温度差係数, false);
    copyPass(Document, Master.rs非空調室条件_隣室温度, Document.rs非空調室条件_隣室温度, true);
    if (User)
        copyPass(Document, User->rs非空調室条件_隣室温度, Document.rs非空調室条件_隣室温度, false);

    // User schedules are appended behind the master's before the single Save, so both document
    // tables are written from one merged list.
    clsIndoorHeatSchedules schedules;
    schedules.Load(Master.rs室内発熱スケジュール, Master.rs室内発熱スケジュール詳細);
    if (User) {
        clsIndoorHeatSchedules userSchedules;
        userSchedules.Load(User->rs室内発熱スケジュール, User->rs室内発熱スケジュール詳細);
        schedules.AppendFrom(userSchedules);
    }
    schedules.Save(Document.rs室内発熱スケジュール, Document.rs室内発熱スケジュール詳細);
}

} // namespace modNewDocument
