// The row commands of the list: a new template for a named blank row, insert,
// delete and cut under the guards for the first template and for templates
// that rooms use, copy and paste of whole template rows. The collection
// order follows the row order.
#include "pages/conditions/frm共通室内条件.h"

#include "calc/ProjectModel.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRooms.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"

namespace {

QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

} // namespace

std::shared_ptr<clsRoomCommon> frm共通室内条件::NewRoomCommon(int Row, const QString& Name)
{
    // Needs an existing collection, as the result of Commons() is used without a test. The name is
    // set before the template is inserted.
    std::shared_ptr<clsRoomCommon> t = Commons()->NewItem();
    t->SetName(Name);
    InsertRoomCommon(Row, t);
    return t;
}

void frm共通室内条件::InsertRoomCommon(int Row, const std::shared_ptr<clsRoomCommon>& RoomCommon)
{
    // The ID of the following row tells the collection where to place the template, which keeps
    // its order in step with the rows.
    Commons()->Update(RoomCommon, NextRowID(Row), -1);
    // The ID is read after Update, because a pasted copy arrives with ID 0.
    SetRowID(Row, RoomCommon->ID());
}

void frm共通室内条件::BeforeInsertRows(int Row1, int Row2, bool& Cancel)
{
    for (int r = Row1; r <= Row2; ++r)
        if (GetRowID(r) == 1) {
            MsgBox(U("初期値の共通室内条件の前に行挿入はできません。"), MessageBoxService::Exclamation);
            fgList->setFocus();
            Cancel = true;
            return;
        }
}

void frm共通室内条件::AfterInsertRows(int Row1, int Row2)
{
    // New rows hold no template yet, so only their name cell is left open.
    for (int r = Row1; r <= Row2; ++r)
        LockRowItems(r);
    ShowCurrentItem(fgList->Row());
}

// Checks the whole range before anything is removed: a single protected template cancels the
// command for all rows. Cancel must be false on entry, because the room search reports a hit
// through it and it is tested right after. Rows without a template are passed over.
void frm共通室内条件::QueryDeleteRows(int Row1, int Row2, bool& Cancel, bool IsCutMode)
{
    clsRoomCommons* commons = Commons();
    clsRooms* rooms = ProjectModel::Current().Rooms.get();
    bool anyTemplate = false;
    for (int r = Row1; r <= Row2; ++r) {
        const std::int32_t id = GetRowID(r);
        const auto t = id != 0 && commons ? commons->Item(id) : nullptr;
        if (!t)
            continue;
        if (t->ID() == 1) {
            MsgBox(IsCutMode ? U("初期値の共通室内条件は切り取りできません。") : U("初期値の共通室内条件は削除できません。"),
                   MessageBoxService::Exclamation);
            fgList->setFocus();
            Cancel = true;
            return;
        }
        // A room refers to its template by ID; one such room is enough to block the removal.
        // Without a room collection this test is skipped.
        if (rooms != nullptr)
            for (const auto& room : *rooms)
                if (room->ConditionClassID() == t->ID()) {
                    Cancel = true;
                    break;
                }
        if (Cancel) {
            MsgBox(QStringLiteral("'") + t->Name() +
                       (IsCutMode ? U("' は室登録で使用されていますので、切り取りできません。")
                                  : U("' は室登録で使用されていますので、削除できません。")),
                   MessageBoxService::Exclamation);
            fgList->setFocus();
            return;
        }
        anyTemplate = true;
    }
    // The question is asked only if a template would be lost; a range of blank rows goes without
    // one.
    if (anyTemplate) {
        const auto answer = MsgBox(IsCutMode ? U("選択した行を切り取ります。") : U("選択した行を削除します。"),
                                   MessageBoxService::YesNo | MessageBoxService::Exclamation |
                                       MessageBoxService::DefaultButton1);
        if (answer != MessageBoxService::Yes)
            Cancel = true;
        fgList->setFocus();
    }
}

// Has to run while the rows still carry their IDs, since these are the link from a row to the
// template to remove.
void frm共通室内条件::BeforeDeleteRows(int Row1, int Row2)
{
    clsRoomCommons* commons = Commons();
    for (int r = Row1; r <= Row2; ++r)
        if (const std::int32_t id = GetRowID(r); id != 0 && commons && commons->Item(id))
            commons->Remove(id);
}

void frm共通室内条件::AfterDeleteRows()
{
    ShowCurrentItem(fgList->Row());
    SetModified();
}

void frm共通室内条件::BeforeCopyRow(int Row, QVariant& RowData)
{
    // A blank row yields an empty variant, which AfterPasteRows recognises and skips.
    RowData = QVariant();
    const std::int32_t id = GetRowID(Row);
    if (id == 0 || Commons() == nullptr)
        return;
    // A clone keeps the values as they were when copied, so later edits, or the removal that
    // follows a cut, do not alter them.
    if (const auto t = Commons()->Item(id))
        RowData = QVariant::fromValue(t->Clone());
}

void frm共通室内条件::AfterPasteRows(int Row1, int Row2, const QList<QVariant>& RowDatas)
{
    for (int r = Row1; r <= Row2; ++r) {
        // Data entries count from the first pasted row: with Row1 = 6, row 8 takes entry 2. Rows
        // beyond the data are skipped.
        const int i = r - Row1;
        if (i >= RowDatas.size() || !RowDatas.at(i).canConvert<std::shared_ptr<clsRoomCommon>>())
            continue;
        const auto source = RowDatas.at(i).value<std::shared_ptr<clsRoomCommon>>();
        if (!source)
            continue;
        // Cloned again for each row, so pasting the same data twice gives separate templates
        // instead of two rows sharing one object.
        std::shared_ptr<clsRoomCommon> copy = source->Clone();
        // Drops the source's ID, which may still belong to a template in the list.
        copy->SetID(0);
        copy->SetParent(Commons());
        InsertRoomCommon(r, copy);
        ShowRoomCommonRow(r, copy);
    }
    SetModified();
    // Comes after all rows are filled, so the page view shows the template now on the current row.
    ShowCurrentItem(fgList->Row());
}
