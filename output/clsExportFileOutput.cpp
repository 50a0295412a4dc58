/*
 * Writes the room list to a file while moving a progress bar and polling for cancellation between
 * print items. ExecuteFileOutput walks the items and hands kind 1 to WriteRoomList, which checks
 * the path, builds the bytes from the sorted room IDs and commits them in one go. Failures travel
 * as exceptions up to ExecuteFileOutput, which shows them and returns false.
 */
#include "output/clsExportFileOutput.h"

#include "app/modErrorText.h"
#include "data/modDataAccess.h"
#include "model/clsRooms.h"
#include "platform/DaoError.h"
#include "platform/FileShareLock.h"
#include "platform/MessageBoxService.h"
#include "platform/ProgressBar.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <exception>

clsExportFileOutput::clsExportFileOutput(const clsRooms* Rooms, modRoomListCsv::SystemNameOf SystemName)
    : mRooms(Rooms)
    , mSystemName(std::move(SystemName))
{
}

void clsExportFileOutput::doEvents()
{
    if (DoEvents)
        DoEvents();
    else
        QCoreApplication::processEvents();
}

bool clsExportFileOutput::ExecuteFileOutput(const QString& FilePath, bool PrintFlag, const PrintItemEntries& Items,
                                            ProgressBar& Progress)
{
    try {
        int n = 0;
        for (const PrintItemEntry& e : Items)
            n += e.Count;
        Progress.SetMin(0);
        // The total adds up the counts, but the loop steps once per item with a nonzero count. One
        // item of count 3 gives a maximum of 7: the bar goes from 2 to 3, then 4 after the loop,
        // then jumps to 7.
        Progress.SetMax(n + 4);
        Progress.SetValue(1);
        Progress.SetValue(2);
        for (const PrintItemEntry& e : Items) {
            doEvents();
            bool cancel = false;
            if (PrintCancelCheck)
                PrintCancelCheck(cancel);
            // Cancelling returns false without a message, and a room list committed in an earlier
            // pass stays on disk.
            if (cancel)
                return false;
            if (e.Kind == 1)
                WriteRoomList(FilePath, e.Count != 0);
            if (e.Count != 0) {
                Progress.SetValue(Progress.Value() + 1);
                if (Progress.Value() == Progress.Max())
                    Progress.SetMax(Progress.Max() + 1);
            }
        }
        // Reached only when no item was cancelled or threw.
        if (PrintFlag && BoforePrint)
            BoforePrint();
        Progress.SetValue(Progress.Value() + 1);
        Progress.SetValue(Progress.Max());
        return true;
    } catch (...) {
        MsgBox(modErrorText::ErrorText(std::current_exception()), MessageBoxService::Critical);
        return false;
    }
}

void clsExportFileOutput::WriteRoomList(const QString& FilePath, bool Selected)
{
    if (!Selected)
        return;
    const QString path = FilePath.trimmed();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.absoluteDir().exists())
        throw DaoError(76, QStringLiteral("パスが見つかりません。"));
    if (RegularFile::IsOtherThanRegular(path))
        throw DaoError(75, RegularFile::NotRegularText(path));
    // The rename below would replace a read-only file as readily as any
    // other: it is refused here, as the document's own save refuses it.
    if (FileShareLock::IsReadOnlyFile(path))
        throw DaoError(75, modDataAccess::ReadOnlyFileText(path));
    // Written beside the target and renamed over it when complete: a write
    // that fails leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw DaoError(75, QStringLiteral("パス名またはファイル名が無効です。"));
    doEvents();
    QByteArray bytes;
    // Without rooms the bytes stay empty, and an empty file is still committed.
    if (mRooms && mRooms->Count() > 0)
        bytes = modRoomListCsv::FileBytes(*mRooms, GetSortedRoomIDs(), mSystemName, [this] { doEvents(); });
    // A short write skips the commit, so the target is not replaced.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw DaoError(75, QStringLiteral("ファイルに書き込めません。"));
}

std::vector<std::int32_t> clsExportFileOutput::GetSortedRoomIDs()
{
    // Sorted once and kept: rooms added after the first call do not appear in later lists from
    // this object.
    if (!mSortedIDs)
        mSortedIDs = mRooms ? mRooms->GetSortedIDs() : std::vector<std::int32_t>{};
    return *mSortedIDs;
}
