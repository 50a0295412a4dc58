#include "updatecheck/UpdateInfoForm.h"

#include "updatecheck/UpdateCheck.h"
#include "updatecheck/UpdateCheckUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>

#include <algorithm>

namespace {

const QString kMessageDesign = QStringLiteral("* の最新版がリリースされています。\n"
                                              "更新プログラムをダウンロードしインストールすることを推奨します。");

// The layout is given in twips (1/1440 inch).
int px(int twips)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return qRound(twips * dpi / 1440.0);
}

QLabel* label(QWidget* parent, const char* name, int x, int y, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->move(px(x), px(y));
    l->adjustSize();
    return l;
}

QLabel* picture(QWidget* parent, const char* name, int x, int y, QStyle::StandardPixmap pixmap)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(px(x), px(y), px(480), px(480));
    l->setPixmap(parent->style()->standardIcon(pixmap).pixmap(px(480), px(480)));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, int x, int y, int w, int h, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(px(x), px(y), px(w), px(h));
    return b;
}

QFont versionFont(bool bold)
{
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
                      QStringLiteral("Noto Sans CJK JP"), font.family()});
    font.setPointSizeF(11.25);
    font.setBold(bold);
    return font;
}

} // namespace

UpdateInfoForm::UpdateInfoForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("UpdateInfoForm"));
    setWindowTitle(QStringLiteral("*"));
    setFixedSize(px(8220), px(5010));

    InfoImage = picture(this, "InfoImage", 180, 180, QStyle::SP_MessageBoxInformation);
    MessageLabel = label(this, "MessageLabel", 840, 240, kMessageDesign);
    Label1 = label(this, "Label1", 840, 945, QStringLiteral("現在のバージョン:"));
    ProductVersionLabel = label(this, "ProductVersionLabel", 2520, 900, QStringLiteral("0.0.0.0"));
    ProductVersionLabel->setFont(versionFont(false));
    ProductVersionLabel->adjustSize();
    Label2 = label(this, "Label2", 840, 1365, QStringLiteral("最新のバージョン:"));
    LatestVersionLabel = label(this, "LatestVersionLabel", 2520, 1320, QStringLiteral("0.0.0.0"));
    LatestVersionLabel->setFont(versionFont(true));
    LatestVersionLabel->adjustSize();

    Frame1 = new QGroupBox(QStringLiteral("修正事項"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(px(870), px(1800), px(7230), px(1050));
    WabTextImage = picture(Frame1, "WabTextImage", 165, 300, QStyle::SP_FileDialogContentsView);
    Label3 = label(Frame1, "Label3", 840, 300, QStringLiteral("最新版の修正事項を確認できます。"));
    ShowUpdateTextButton =
        button(Frame1, "ShowUpdateTextButton", 4380, 540, 2670, 390, QStringLiteral("修正事項の表示..."));

    Frame2 = new QGroupBox(QStringLiteral("ダウンロード"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(px(870), px(2940), px(7230), px(1290));
    DownloadSetupImage = picture(Frame2, "DownloadSetupImage", 165, 300, QStyle::SP_ArrowDown);
    Label4 = label(Frame2, "Label4", 840, 300,
                   QStringLiteral("更新プログラムをダウンロードできます。\n"
                                  "※直接実行せず、一旦保存して現在のプログラムを終了してから実行してください。"));
    // The note is long: it wraps inside the frame above the button.
    Label4->setWordWrap(true);
    Label4->setFixedWidth(px(7230 - 840 - 120));
    Label4->adjustSize();
    DownloadFileButton =
        button(Frame2, "DownloadFileButton", 4380, 780, 2670, 390, QStringLiteral("更新プログラムのダウンロード..."));
    // A font wider than the design's widens the button to the left.
    const int wider = std::max(0, DownloadFileButton->sizeHint().width() - DownloadFileButton->width());
    DownloadFileButton->setGeometry(DownloadFileButton->x() - wider, DownloadFileButton->y(),
                                    DownloadFileButton->width() + wider, DownloadFileButton->height());
    // Where the font makes the note take more lines, the button and
    // everything below it move down.
    const int grow = std::max(0, Label4->geometry().bottom() + px(60) - DownloadFileButton->y());
    DownloadFileButton->move(DownloadFileButton->x(), DownloadFileButton->y() + grow);
    Frame2->resize(Frame2->width(), Frame2->height() + grow);
    setFixedSize(width(), height() + grow);

    // The etched separator, with equal margins left and right.
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(px(180), px(4350) + grow, width() - 2 * px(180), 2);

    StartingUpdateCheckedCheck = new QCheckBox(QStringLiteral("起動時に最新版のチェックをする"), this);
    StartingUpdateCheckedCheck->setObjectName(QStringLiteral("StartingUpdateCheckedCheck"));
    StartingUpdateCheckedCheck->setGeometry(px(180), px(4515) + grow, px(2955), px(330));
    StartingUpdateCheckedCheck->adjustSize();

    CloseButton = button(this, "CloseButton", 6720, 4500, 1350, 330, QStringLiteral("閉じる"));
    CloseButton->move(CloseButton->x(), CloseButton->y() + grow);
    CloseButton->setDefault(true);

    connect(ShowUpdateTextButton, &QPushButton::clicked, this, [this] {
        if (m_check && m_check->UpdateInfo())
            OpenUrl(m_check->UpdateInfo()->UpdateTextUrl);
    });
    connect(DownloadFileButton, &QPushButton::clicked, this, [this] {
        if (m_check && m_check->UpdateInfo())
            OpenUrl(m_check->UpdateInfo()->UpdateFileUrl);
    });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

UpdateInfoForm::~UpdateInfoForm() = default;

void UpdateInfoForm::New_(const UpdateCheck& Check)
{
    m_check = &Check;
    setWindowTitle(Check.AppTitle());
    QString message = kMessageDesign;
    MessageLabel->setText(message.replace(QLatin1Char('*'), Check.AppTitle()));
    MessageLabel->adjustSize();
    ProductVersionLabel->setText(Check.AppVersion().ToString());
    ProductVersionLabel->adjustSize();
    const auto& info = Check.UpdateInfo();
    LatestVersionLabel->setText(info && info->LatestVersion ? info->LatestVersion->ToString() : QString());
    LatestVersionLabel->adjustSize();
    ShowUpdateTextButton->setEnabled(info && !info->UpdateTextUrl.trimmed().isEmpty());
    DownloadFileButton->setEnabled(info && !info->UpdateFileUrl.trimmed().isEmpty());
}

bool UpdateInfoForm::StartingChecked() const
{
    return StartingUpdateCheckedCheck->isChecked();
}

void UpdateInfoForm::setStartingChecked(bool Value)
{
    StartingUpdateCheckedCheck->setChecked(Value);
}

bool UpdateInfoForm::OpenUrl(const QString& Address)
{
    const QUrl url(Address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    QString error;
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty()) {
        error = QStringLiteral("http または https のアドレスではありません。");
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool opened = UpdateCheckUi::OpenUrl(url);
        QApplication::restoreOverrideCursor();
        if (!opened)
            error = QStringLiteral("ブラウザーを起動できませんでした。");
    }
    if (error.isEmpty())
        return true;
    UpdateCheckUi::ShowWarning(this, windowTitle(),
                               QLatin1Char('\'') + Address + QStringLiteral("' は見つかりませんでした。\r\n\r\n") + error);
    return false;
}
