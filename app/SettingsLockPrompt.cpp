/*
 * Registers a callback for a busy settings lock and turns the message box's answer into Wait, GoOn
 * or End. Two flags steer it: m_ending, set by the choice to end and not reset here, silences
 * further questions, and m_finishing, set only around the write in Finish, swaps the question for
 * Retry or Cancel. Finish belongs last, since nothing restarts the timer it stops.
 */
#include "app/SettingsLockPrompt.h"

#include "platform/MessageBoxService.h"


namespace {

QString otherKel(qint64 holder)
{
    return holder > 0 ? QStringLiteral("同じユーザーの別の Kel (プロセス ID %1)").arg(holder)
                      : QStringLiteral("同じユーザーの別の Kel");
}

} // namespace

SettingsLockPrompt::SettingsLockPrompt(std::function<void()> end, std::function<void()> written)
    : m_end(std::move(end)), m_written(std::move(written))
{
    RegistryListLock::SetBusyHandler([this](qint64 holder) { return ask(holder); });
    m_retry.setObjectName(QString::fromLatin1(RetryTimerName));
    m_retry.setInterval(2000);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        // The test for kept changes comes first, so m_written is not called on idle rounds.
        if (!RegistryListLock::Kept().isEmpty() && RegistryListLock::WriteKept() && m_written)
            m_written();
    });
    m_retry.start();
}

SettingsLockPrompt::~SettingsLockPrompt()
{
    // The handler captured this, so it must not outlive the object.
    RegistryListLock::SetBusyHandler(nullptr);
}

QString SettingsLockPrompt::BusyText(qint64 holder)
{
    return otherKel(holder)
        + QStringLiteral("が設定ファイルを使用したままのため、最近使ったファイルの一覧などの設定を書き込めません。"
                         "その Kel は一時停止しているか、応答していない可能性があります。\n\n"
                         "[再試行] もうしばらく待ちます。\n"
                         "[無視] 共有の一覧 (最近使ったファイル、作業用コピーの記録) を使わずに続けます。"
                         "設定の変更は、設定ファイルが空きしだい書き込みます。\n"
                         "[中止] Kel を終了します。");
}

QString SettingsLockPrompt::NotRecordedText(qint64 holder, const QStringList& changes)
{
    // The lead-in ends with the first bullet and join adds the rest: A and B give ・A, then ・B on
    // the next line.
    return otherKel(holder) + QStringLiteral("が設定ファイルを使用したままのため、次の変更は記録されませんでした。\n\n・")
        + changes.join(QStringLiteral("\n・"));
}

QString SettingsLockPrompt::ExitText(qint64 holder, const QStringList& changes)
{
    return otherKel(holder) + QStringLiteral("が設定ファイルを使用したままのため、次の変更を書き込めていません。\n\n・")
        + changes.join(QStringLiteral("\n・"))
        + QStringLiteral("\n\n[再試行] もうしばらく待ちます。\n[キャンセル] 書き込まずに Kel を終了します。");
}

RegistryListLock::Busy SettingsLockPrompt::ask(qint64 holder)
{
    if (m_ending)
        return RegistryListLock::Busy::End;
    if (m_finishing) {
        return MsgBox(ExitText(holder, RegistryListLock::Kept()), MessageBoxService::RetryCancel | MessageBoxService::Exclamation)
                == MessageBoxService::Retry
            ? RegistryListLock::Busy::Wait
            : RegistryListLock::Busy::End;
    }
    // The second button, Retry, is the default, so a stray Enter neither ends the program nor
    // drops the shared lists.
    switch (MsgBox(BusyText(holder), MessageBoxService::AbortRetryIgnore | MessageBoxService::Exclamation
                               | MessageBoxService::DefaultButton2)) {
    case MessageBoxService::Retry: return RegistryListLock::Busy::Wait;
    case MessageBoxService::Ignore: return RegistryListLock::Busy::GoOn;
    default:
        // Set before m_end runs, so a busy lock met inside it gets End without a second message.
        m_ending = true;
        if (m_end)
            m_end();
        return RegistryListLock::Busy::End;
    }
}

void SettingsLockPrompt::Finish()
{
    m_retry.stop();
    if (RegistryListLock::Kept().isEmpty())
        return;
    m_finishing = true;
    // After a choice to end, the argument is false and no further question is due.
    const bool written = RegistryListLock::WriteKept(!m_ending);
    m_finishing = false;
    if (written)
        return;
    const qint64 holder = RegistryListLock::Holder();
    MsgBox(NotRecordedText(holder, RegistryListLock::DropKept()), MessageBoxService::Exclamation);
}
