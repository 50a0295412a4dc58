// The message box on the screen shows its prompt as written: a name that
// holds markup is neither drawn as markup nor offers its link. A box never
// reaches past the screen's free area, however long its prompt.

#include "platform/widgets/QtMessageBoxService.h"
#include "support/BoxOnScreen.h"
#include "support/ModalCap.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {

// Records every address the desktop services are asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl& url) { opened << url; }

public:
    QList<QUrl> opened;
};

TEST(QtMessageBoxService, AnHtmlNameIsShownAsWrittenAndItsLinkNeverRuns)
{
    const QString name = QStringLiteral("<b>BOLD</b><i>it</i><a href=\"http://127.0.0.1:1/\">LINK</a>");
    const QString prompt = QStringLiteral("'%1' は室登録で使用されていますので、削除できません。").arg(name);
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &recorder, "open");

    QString shown;
    bool plain = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (!label->text().contains(QStringLiteral("LINK")))
                continue;
            shown = label->text();
            plain = label->textFormat() == Qt::PlainText;
            // Clicks all over the text and the keys that follow a link.
            for (int y = 1; y < label->height(); y += 3)
                for (int x = 1; x < label->width(); x += 3)
                    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
            QTest::keyClick(label, Qt::Key_Tab);
            QTest::keyClick(label, Qt::Key_Return);
        }
        if (box->isVisible())
            box->button(QMessageBox::Ok)->click();
    });
    QtMessageBoxService service;
    EXPECT_EQ(service.Show(prompt, MessageBoxService::Exclamation, QString()), MessageBoxService::OK);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));

    EXPECT_EQ(shown, prompt);
    EXPECT_TRUE(plain);
    EXPECT_TRUE(recorder.opened.isEmpty()) << recorder.opened.value(0).toString().toStdString();
}

// Prompts of a hundred short lines and of one line longer than the screen
// is high when wrapped: the box and its OK button lie inside the screen's
// free area, its text is whole and every line can be scrolled into sight. A
// prompt that fits, short or of a few long lines that wrap, does not
// scroll.
TEST(QtMessageBoxService, ALongPromptScrollsInABoxThatFitsTheScreen)
{
    QString lines, longLines;
    for (int i = 1; i <= 100; ++i)
        lines += QString::fromUtf8("「abc%1」は数値ではないため、貼り付ける %1 行目は貼り付けていません。\n").arg(i);
    for (int i = 1; i <= 4; ++i)
        longLines += QString::fromUtf8("長い行").repeated(40) + QLatin1Char('\n');
    const struct {
        const char* what;
        QString prompt;
        bool scrolls;
    } cases[] = {
        {"a hundred lines", lines, true},
        {"four long lines", longLines, false},
        {"one line past the screen's height", QString::fromUtf8("折り返す文").repeated(2500), true},
        {"a short prompt", QString::fromUtf8("貼り付ける 1 行は貼り付けていません。"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoxOnScreen box;
        ModalCap cap;
        QtMessageBoxService service;
        EXPECT_EQ(service.Show(c.prompt, MessageBoxService::Exclamation, QString()), MessageBoxService::OK);
        cap.Stop();
        EXPECT_FALSE(cap.Capped());
        EXPECT_EQ(box.Misfit(), std::string());
        EXPECT_EQ(box.Text(), c.prompt);
        EXPECT_TRUE(box.TextReachable());
        EXPECT_EQ(box.Scrolls(), c.scrolls);
    }
}

} // namespace

#include "QtMessageBoxServiceTest.moc"
