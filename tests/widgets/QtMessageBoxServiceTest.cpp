// The message box on the screen shows its prompt as written: a name that
// holds markup is neither drawn as markup nor offers its link. A box never
// reaches past the screen's free area, however long its prompt. It opens
// over its window: the active one, else the main window shown, else where
// the main window will show, else at the screen's centre.

#include "platform/widgets/QtMessageBoxService.h"
#include "support/BoxOnScreen.h"
#include "support/ModalCap.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <utility>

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

// Where a box opens, by the windows there are as it shows: its frame's
// centre on the centre of the window it belongs to (within the pixel of a
// halved size), and owned by that window so that it stays in front; before
// the main window shows, over the place the main window was given. The
// windows lie apart from each other and from the screen's centre, so that a
// box over any other lies elsewhere.
TEST(QtMessageBoxService, ABoxOpensOverItsWindow)
{
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    if (free.width() < 760 || free.height() < 560)
        GTEST_SKIP() << "the screen is too small to place the windows apart";
    enum Over { Main, Dialog, Planned, Maximized, Screen };
    const struct {
        const char* what;
        bool mainShown;      // else placed at its geometry, not shown
        bool mainMaximized;  // placed maximized
        bool dialog;         // a dialog of the main window, shown
        bool splash;         // the start's splash, shown
        int activeIs;        // 0 none, 1 the main window, 2 the dialog, 3 the splash
        Over over;
    } cases[] = {
        {"the main window active", true, false, false, false, 1, Main},
        {"a dialog active over the main window", true, false, true, false, 2, Dialog},
        {"the main window shown, no window active", true, false, false, false, 0, Main},
        {"the main window shown, its dialog shown but not active", true, false, true, false, 0, Main},
        {"the splash active, the main window placed", false, false, false, true, 3, Planned},
        {"no window, the main window placed", false, false, false, false, 0, Planned},
        {"the splash active, the main window placed maximized", false, true, false, true, 3, Maximized},
        {"the splash active, no main window", false, false, false, true, 3, Screen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QMainWindow> main;
        const QRect mainPlace(free.left() + 20, free.top() + 30, 360, 260);
        if (c.mainShown || c.over == Planned || c.over == Maximized) {
            main = std::make_unique<QMainWindow>();
            main->setGeometry(mainPlace);
            if (c.mainMaximized)
                main->setWindowState(Qt::WindowMaximized);
            if (c.mainShown)
                main->show();
        }
        std::unique_ptr<QDialog> dialog;
        if (c.dialog) {
            dialog = std::make_unique<QDialog>(main.get());
            dialog->setGeometry(free.right() - 340, free.bottom() - 250, 320, 220);
            dialog->show();
        }
        std::unique_ptr<QWidget> splash;
        if (c.splash) {
            splash = std::make_unique<QWidget>(nullptr, Qt::SplashScreen);
            splash->setGeometry(free.right() - 320, free.top() + 20, 300, 180);
            splash->show();
        }
        QWidget* const actives[] = {nullptr, main.get(), dialog.get(), splash.get()};
        QApplication::setActiveWindow(actives[c.activeIs]);
        ASSERT_EQ(QApplication::activeWindow(), actives[c.activeIs]);

        // Over a window shown it is owned by it; until the main window
        // shows, by the window active then.
        auto expected = [&] {
            if (c.over == Main)
                return std::pair(main->frameGeometry().center(), static_cast<QWidget*>(main.get()));
            if (c.over == Dialog)
                return std::pair(dialog->frameGeometry().center(), static_cast<QWidget*>(dialog.get()));
            return std::pair(c.over == Planned ? mainPlace.center() : free.center(), actives[c.activeIs]);
        };
        // The box is read and answered once it lies centred; one that never
        // does is ended by the cap (the case fails, saying where it lay).
        // Under a window manager that frames it the test of
        // QtMessageBoxServiceFramedTest.cpp waits for the frame as well.
        QRect frame;
        QWidget* owner = nullptr;
        bool seen = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            seen = true;
            frame = box->frameGeometry();
            owner = box->parentWidget();
            if ((frame.center() - expected().first).manhattanLength() > 2)
                return;
            poll.stop();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        poll.start();
        ModalCap cap(10000);
        QtMessageBoxService service;
        EXPECT_EQ(service.Show(QString::fromUtf8("系統を新規作成します。"), MessageBoxService::Exclamation, QString()),
                  MessageBoxService::OK);
        cap.Stop();
        poll.stop();
        ASSERT_TRUE(seen);

        const auto [centre, expectedOwner] = expected();
        const QPoint off = frame.center() - centre;
        EXPECT_LE(off.manhattanLength(), 2) << "box at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                            << frame.height() << ", its centre " << off.x() << "," << off.y()
                                            << " from the window's";
        EXPECT_TRUE(free.contains(frame)) << frame.x() << "," << frame.y();
        EXPECT_EQ(owner, expectedOwner);
        ASSERT_FALSE(cap.Capped()) << "the box was never centred over its window";
    }
    QApplication::setActiveWindow(nullptr);
}

} // namespace

#include "QtMessageBoxServiceTest.moc"
