#include "app/frmAbout.h"

#include "app/AppVersion.h"
#include "app/frmCredit.h"
#include "ui/modHelp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmAbout::frmAbout(QWidget* Owner) : QDialog(Owner), lblAppName(new QLabel(this))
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
    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(cmdOK, 0, Qt::AlignRight);
    setFixedSize(sizeHint().expandedTo(QSize(380, 160)));
}

QString frmAbout::AppNameText(const QString& ProductName, int Major, int Minor, int Revision)
{
    return ProductName + QLatin1Char('\n') + QStringLiteral("Version ")
           + AppVersion::FullVersionText(Major, Minor, Revision);
}
