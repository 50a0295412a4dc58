/*
 * Composes the complete Japanese message while the exception is being constructed, so DaoError
 * holds the final text and callers query only folder and cause; CauseOf maps an errno to the cause
 * that selects the advice.
 */
#include "data/WorkingCopyError.h"

#include <cerrno>

namespace {

QString describe(const QString& folder, WorkingCopyError::Cause why, const QString& reason, WorkingCopyError::Step what)
{
    // Only the folder passes through arg(); reason is appended later, so a "%1" inside it stays
    // literal.
    QString text = what == WorkingCopyError::Step::Write
                       ? QStringLiteral("一時フォルダ '%1' の作業用のファイルに書き込めません。").arg(folder)
                       : QStringLiteral("一時フォルダ '%1' に作業用のファイルを作成できません。").arg(folder);
    switch (why) {
    case WorkingCopyError::Cause::NoSpace:
        text += QStringLiteral("一時フォルダのディスクの空き領域が不足しています。\n\n"
                               "一時フォルダの不要なファイルを削除して空き領域を増やしてから、もう一度お試しください。");
        break;
    case WorkingCopyError::Cause::NotWritable:
        text += QStringLiteral("一時フォルダに書き込む権限がないか、読み取り専用です。\n\n"
                               "一時フォルダ (環境変数 TMPDIR) に書き込めるフォルダを指定してから、もう一度お試しください。");
        break;
    case WorkingCopyError::Cause::InTheWay:
        text += QStringLiteral("作業用のフォルダの場所に、このユーザー専用のフォルダではないもの (ほかのユーザーのファイルやフォルダ、リンクなど) があります。\n\n"
                               "一時フォルダ (環境変数 TMPDIR) に自分専用のフォルダを指定してから、もう一度お試しください。");
        break;
    // No advice fits here, so reason is the only explanation the user gets.
    case WorkingCopyError::Cause::Other:
        break;
    }
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    return text;
}

} // namespace

// What shapes the text only and is not stored, so handlers cannot query it.
WorkingCopyError::WorkingCopyError(const QString& Folder, Cause Why, const QString& Reason, Step What)
    : DaoError(-1, describe(Folder, Why, Reason, What)), m_folder(Folder), m_why(Why)
{
}

WorkingCopyError::Cause WorkingCopyError::CauseOf(int SystemError)
{
    switch (SystemError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return Cause::NoSpace;
    case EACCES:
    case EPERM:
    case EROFS:
        return Cause::NotWritable;
    case ELOOP:
    case ENOTDIR:
        return Cause::InTheWay;
    // ENOENT, a missing temporary folder, lands here, for example.
    default:
        return Cause::Other;
    }
}
