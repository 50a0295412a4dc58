// The one wait of an open on files that other openers hold: a close request
// heard between two rounds ends it at once, in the open's budget and in a
// reader's own wait after it alike, and every later round of the same open
// ends at once too.

#include "platform/HeldForWriting.h"

#include <utility>

namespace {

TEST(HeldFileWaitTest, ACloseRequestEndsEveryWaitOfTheOpenAtOnce)
{
    const QString file = QStringLiteral("held.db");
    struct Hearing
    {
        ~Hearing() { HeldFileWait::SetWhileWaiting({}); }
    };
    for (const bool inReadersWait : {false, true}) {
        SCOPED_TRACE(inReadersWait ? "in a reader's own wait, the budget spent" : "in the open's budget");
        const CountedWaits waits;
        const HeldFileWait open;
        qint64 readersWait = 0;
        if (inReadersWait) {
            while (HeldFileWait::Round(file)) {
            }
            ASSERT_TRUE(HeldFileWait::ReaderRound(file, readersWait));
        }
        int asked = 0;
        const Hearing hearing;
        HeldFileWait::SetWhileWaiting([&] {
            ++asked;
            return false;
        });
        const qint64 before = waits.Waited();
        EXPECT_FALSE(HeldFileWait::ReaderRound(file, readersWait));
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(HeldFileWait::Ended());
        EXPECT_EQ(waits.Waited() - before,
                  inReadersWait ? HeldFileWait::CommitRoundMilliseconds : HeldFileWait::RoundMilliseconds);
        qint64 anotherReadersWait = 0;
        EXPECT_FALSE(HeldFileWait::Round(file));
        EXPECT_FALSE(HeldFileWait::ReaderRound(file, anotherReadersWait));
        EXPECT_EQ(asked, 1);
    }
}

} // namespace
