// The message box on the screen shows its prompt as written: a name that
// holds markup is neither drawn as markup nor offers its link.

#include "platform/widgets/QtMessageBoxService.h"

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

} // namespace

#include "QtMessageBoxServiceTest.moc"
