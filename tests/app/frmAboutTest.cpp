// The about box leads to the notices of the software and data the program
// carries: its button, clicked or its key pressed as a user does, shows the notices
// file of the program folder whole, naming where it lies; a folder without
// the file gets a word that names the missing file.
#include "app/frmAbout.h"
#include "platform/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

QDialog* noticesOf(const frmAbout& About)
{
    return About.findChild<QDialog*>(QStringLiteral("frmNotices"));
}

// Shows About as the Help menu does and clicks the button that leads to
// the notices, or presses its key (Alt+T) as a user of the keyboard does.
void pressNoticesKey(frmAbout& About, bool ByKey = false)
{
    About.show();
    QApplication::setActiveWindow(&About);
    auto* button = About.findChild<QPushButton*>(QStringLiteral("cmdNotices"));
    ASSERT_TRUE(button);
    if (ByKey) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&About));
        QTest::keyClick(&About, Qt::Key_T, Qt::AltModifier);
        // The key presses the button down and clicks it a moment later.
        EXPECT_TRUE(button->isDown()) << "Alt+T did not press the button";
        EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isDown(); }, 10000));
    }
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

TEST(AboutBox, ItsButtonShowsTheNoticesOfTheProgramFolder)
{
    const QString folder = QStringLiteral(KEL_PROGRAM_DIR);
    QFile file(QDir(folder).filePath(QStringLiteral("THIRD-PARTY-NOTICES.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the build puts the notices into the program folder";
    const QString expected = QString::fromUtf8(file.readAll());

    ScriptedMessageBox messages;
    frmAbout about(nullptr, folder);
    pressNoticesKey(about);
    QDialog* notices = noticesOf(about);
    ASSERT_TRUE(notices);
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_TRUE(notices->isVisible());
    EXPECT_EQ(notices->windowTitle(), QStringLiteral("第三者のソフトウェアとデータについて"));
    auto* body = notices->findChild<QPlainTextEdit*>(QStringLiteral("txtNotices"));
    ASSERT_TRUE(body);
    EXPECT_EQ(body->toPlainText(), expected);
    EXPECT_TRUE(body->isReadOnly());
    auto* where = notices->findChild<QLabel*>(QStringLiteral("lblNoticesFile"));
    ASSERT_TRUE(where);
    EXPECT_TRUE(where->text().contains(QDir::toNativeSeparators(file.fileName()))) << where->text().toStdString();
    // 閉じる closes the notices and leaves the about box.
    auto* close = notices->findChild<QPushButton*>(QStringLiteral("cmdClose"));
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(noticesOf(about), nullptr);
    EXPECT_TRUE(about.isVisible());
}

TEST(AboutBox, AMissingNoticesFileIsNamed)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ScriptedMessageBox messages;
    frmAbout about(nullptr, folder.path());
    pressNoticesKey(about, true);
    EXPECT_EQ(noticesOf(about), nullptr);
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].prompt,
              QLatin1Char('\'') + QDir(folder.path()).filePath(QStringLiteral("THIRD-PARTY-NOTICES.txt"))
                  + QStringLiteral("' が見つかりません。"));
    EXPECT_EQ(messages.Messages()[0].style, MessageBoxService::Exclamation);
}

} // namespace
