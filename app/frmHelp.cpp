#include "app/frmHelp.h"

#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QPointer<frmHelp> g_window;
}

frmHelp::frmHelp(QWidget* Owner) : QDialog(Owner), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Kelvane ヘルプ"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_browser->setOpenExternalLinks(false);
    m_browser->setSearchPaths({QStringLiteral(":/help")});
    layout->addWidget(m_browser);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(560, 480);
}

QString frmHelp::PageOf(int HelpContextID)
{
    const QString page = QStringLiteral(":/help/%1.html").arg(HelpContextID);
    return QFile::exists(page) ? page : QStringLiteral(":/help/3.html");
}

frmHelp* frmHelp::Show(QWidget* Owner, int HelpContextID)
{
    if (!g_window) {
        g_window = new frmHelp(Owner);
    } else if (g_window->parentWidget() != Owner) {
        // A window owned by another window than the modal one in front
        // could not be used.
        const QRect placed = g_window->geometry();
        g_window->setParent(Owner, g_window->windowFlags());
        g_window->setGeometry(placed);
    }
    g_window->m_context = HelpContextID;
    g_window->m_browser->setSource(QUrl(QStringLiteral("qrc") + PageOf(HelpContextID)));
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    return g_window;
}
