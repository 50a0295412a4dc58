// The program's Qt file dialogs as the user meets them: the save dialog on a
// folder with a document and a workbook, its size, type and date columns
// measured against their texts, and a file name typed over an existing file
// answered No and then Yes to the program's own overwrite question.
#include "app/FileDialogService.h"
#include "app/modMain.h"

#include "platform/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

void writeBytes(const QString& Path, int Size)
{
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(Size, 'x'));
}

// Lets the dialog's model list the folder: events are handled until it
// shows Count entries (the model reads the folder on a thread of its own).
void waitForEntries(QFileSystemModel* Model, const QString& Folder, int Count)
{
    Model->setRootPath(Folder);
    while (Model->rowCount(Model->index(Folder)) < Count)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(FileDialogs, TheSaveDialogShowsItsColumnsWholeAndAsksBeforeOverwritingInTheProgramsWords)
{
    // The dialog in the program's language, as the program shows it, and
    // as at its first showing: Qt keeps the dialog's column widths in the
    // settings of the home folder, here a new one. The translation goes
    // with the test: the tests after it meet Qt's own texts.
    const std::unique_ptr<QTranslator> translation(modMain::InstallQtTranslations());
    ASSERT_TRUE(translation);
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    ScriptedMessageBox messages;
    QTemporaryDir dir;
    writeBytes(dir.filePath(U("物件.qvkel")), 11 * 1024 + 300);
    writeBytes(dir.filePath(QStringLiteral("book.xlsx")), 9000);
    const QString existing = dir.filePath(QStringLiteral("book.xlsx"));

    FileDialogService::Request request;
    request.Title = U("名前を付けて保存");
    request.InitialFolder = dir.path();
    request.FileName = U("新しい物件.qvkel");
    request.Filters = {{U("Kelvane ファイル (*.qvkel)"), QStringLiteral("*.qvkel")},
                       {U("すべてのファイル (*.*)"), QStringLiteral("*.*")}};
    request.FilterIndex = 1;
    request.DefaultSuffix = QStringLiteral("qvkel");
    request.ConfirmOverwrite = true;

    QStringList cut;
    QStringList qtQuestions;
    bool openAfterNo = false;
    int listed = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* model = dialog->findChild<QFileSystemModel*>();
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(model && tree && name);
        waitForEntries(model, dir.path(), 2);

        // Each size, type and date text within its column, beside the
        // margins the list draws its texts with.
        const QModelIndex root = tree->rootIndex();
        const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        for (int r = 0; r < tree->model()->rowCount(root); ++r) {
            ++listed;
            for (int c = 1; c <= 3; ++c) {
                const QString text = tree->model()->index(r, c, root).data().toString();
                const int needs = tree->fontMetrics().horizontalAdvance(text) + margins;
                if (!tree->isColumnHidden(c) && needs > tree->columnWidth(c))
                    cut << QStringLiteral("%1: %2 needs %3, has %4").arg(c).arg(text).arg(needs).arg(tree->columnWidth(c));
            }
        }

        // A question of Qt's own would wait for an answer: it is noted and
        // answered No.
        auto answerQtQuestions = [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                qtQuestions << box->text();
                box->button(QMessageBox::No) ? box->button(QMessageBox::No)->click() : box->reject();
            }
        };
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("book.xlsx"));
        messages.Answer({MessageBoxService::No});
        QTimer::singleShot(0, answerQtQuestions);
        QTest::keyClick(name, Qt::Key_Return);
        openAfterNo = dialog->isVisible();
        messages.Answer({MessageBoxService::Yes});
        QTimer::singleShot(0, answerQtQuestions);
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject();
    });
    const FileDialogService::Result result = QtFileDialogService().GetSaveFileName(nullptr, request);
    qputenv("HOME", savedHome);

    EXPECT_EQ(listed, 2);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(qtQuestions.isEmpty()) << qtQuestions.join(QLatin1Char('\n')).toStdString();
    const QString question = QLatin1Char('\'') + existing + U("' は既に存在します。\r\n\r\n上書きしますか?");
    ASSERT_EQ(messages.Messages().size(), 2);
    EXPECT_EQ(messages.Messages()[0].prompt, question);
    EXPECT_EQ(messages.Messages()[0].title, request.Title);
    EXPECT_TRUE(openAfterNo) << "No keeps the dialog open";
    EXPECT_TRUE(result.Accepted) << "Yes saves over the file";
    EXPECT_EQ(result.FileName, existing);
}

} // namespace
