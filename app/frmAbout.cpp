/*
 * Builds the about box in code and, on request, a second window that shows the notices file as
 * plain text. The constructor creates and connects the widgets, then fixes the dialog's size from
 * what they hold. The program folder settled there is the state the button's handler depends on:
 * NoticesFilePath joins it with the file name, and the handler opens that path anew at each press,
 * so nothing of the text is kept between presses.
 */
#include "app/frmAbout.h"

#include "app/AppVersion.h"
#include "app/frmCredit.h"
#include "platform/MessageBoxService.h"
#include "ui/modHelp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

// An empty ProgramFolder is replaced here once, so later code can use m_programFolder without
// testing it. Asking for the application's folder needs a QCoreApplication to exist already.
frmAbout::frmAbout(QWidget* Owner, const QString& ProgramFolder)
    : QDialog(Owner),
      lblAppName(new QLabel(this)),
      m_programFolder(ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    modHelp::SetHelpContext(this, 90);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setPixmap(frmCredit::ProgramIcon(64));
    top->addWidget(imgIcon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    lblAppName->setObjectName(QStringLiteral("lblAppName"));
    lblAppName->setText(AppNameText(AppVersion::ProductName(), AppVersion::Major, AppVersion::Minor, AppVersion::Revision));
    QFont f = lblAppName->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    f.setBold(true);
    lblAppName->setFont(f);
    texts->addWidget(lblAppName);
    auto* legal = new QLabel(AppVersion::LegalNotice(), this);
    legal->setObjectName(QStringLiteral("lblLegalCopyright"));
    legal->setWordWrap(true);
    texts->addWidget(legal);
    top->addLayout(texts, 1);
    layout->addLayout(top);
    auto* buttons = new QHBoxLayout;
    auto* cmdNotices = new QPushButton(QStringLiteral("第三者のソフトウェアとデータについて(&T)..."), this);
    cmdNotices->setObjectName(QStringLiteral("cmdNotices"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // take the Enter key from OK. With this off, Enter still closes the box and Space presses the
    // button.
    cmdNotices->setAutoDefault(false);
    connect(cmdNotices, &QPushButton::clicked, this, &frmAbout::cmdNotices_Click);
    buttons->addWidget(cmdNotices);
    buttons->addStretch();
    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(cmdOK);
    layout->addLayout(buttons);
    // Must come after the texts and the enlarged font are set, since the size hint is computed
    // from them. The minimum applies to each dimension by itself: a hint of 350 x 190 gives 380 x
    // 190.
    setFixedSize(sizeHint().expandedTo(QSize(380, 160)));
}

QString frmAbout::AppNameText(const QString& ProductName, int Major, int Minor, int Revision)
{
    return ProductName + QLatin1Char('\n') + QStringLiteral("Version ")
           + AppVersion::FullVersionText(Major, Minor, Revision);
}

QString frmAbout::NoticesFilePath() const
{
    return QDir(m_programFolder).filePath(NoticesFileName());
}

void frmAbout::cmdNotices_Click()
{
    const QString path = NoticesFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QString named = QLatin1Char('\'') + QDir::toNativeSeparators(path) + QLatin1Char('\'');
        // The existence test after the failed open separates a file that is there but unreadable,
        // reported with the system's reason, from one that is missing.
        MsgBox(file.exists() ? named + QStringLiteral(" を読み込めません。\r\n\r\n") + file.errorString()
                             : named + QStringLiteral(" が見つかりません。"),
               MessageBoxService::Exclamation);
        return;
    }
    // The notices are a few hundred lines; a larger file is shown in part.
    const QString text = QString::fromUtf8(file.read(4 * 1024 * 1024));

    // Allocated on the heap because open() below returns while the window is still showing.
    // Closing it deletes it through WA_DeleteOnClose, and the about box as parent deletes it if it
    // goes first.
    auto* notices = new QDialog(this);
    notices->setObjectName(QStringLiteral("frmNotices"));
    notices->setWindowTitle(QStringLiteral("第三者のソフトウェアとデータについて"));
    notices->setAttribute(Qt::WA_DeleteOnClose);
    modHelp::SetHelpContext(notices, 90);
    auto* layout = new QVBoxLayout(notices);
    auto* where = new QLabel(QStringLiteral("%1 の内容です。ライセンスの全文は、同じフォルダの licenses フォルダにあります。")
                                 .arg(QDir::toNativeSeparators(path)),
                             notices);
    where->setObjectName(QStringLiteral("lblNoticesFile"));
    where->setWordWrap(true);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);
    auto* body = new QPlainTextEdit(notices);
    body->setObjectName(QStringLiteral("txtNotices"));
    body->setReadOnly(true);
    // Long lines scroll sideways instead of wrapping, which together with the fixed-pitch font
    // keeps the file's own line layout.
    body->setLineWrapMode(QPlainTextEdit::NoWrap);
    body->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    body->setPlainText(text);
    layout->addWidget(body, 1);
    auto* close = new QPushButton(QStringLiteral("閉じる"), notices);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, notices, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    // Lines of 80 characters beside the scroll bar, within the work area.
    const QFontMetrics metrics(body->font());
    const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    notices->resize(std::min(metrics.horizontalAdvance(QLatin1Char('M')) * 84 + 60, area.width() * 9 / 10),
                    std::min(metrics.lineSpacing() * 32 + 100, area.height() * 9 / 10));
    // Blocks the about box but returns at once, so the focus can still be set below; the text then
    // takes the arrow and page keys.
    notices->open();
    body->setFocus();
}
