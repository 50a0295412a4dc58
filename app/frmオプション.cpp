/*
 * Runs the options dialog with its three tabs: recent files and folders, sheet colours, and the
 * name formats of the nine wall types. The constructor builds the pages, hooks up an edit manager
 * of its own and then fills the widgets from the registry and modProjectModule. Changes stay in
 * the widgets and in the colour copies of m_designs until OK calls SaveSettings, which checks the
 * input before it writes anything. Clearing the recent files is the exception and takes effect at
 * once. While the dialog is shown, an application-wide event filter picks the default button by
 * focus and turns key presses into edit commands.
 */
#include "app/frmオプション.h"

#include "data/clsRegistry.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/SystemColors.h"
#include "ui/TabSwitchKeys.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "ui/modBrowseForFolder.h"
#include "ui/modHelp.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The setting names are shared by LoadSettings and SaveSettings; changing one of them loses touch
// with values already stored.
const QString kOptionKey = QStringLiteral("Option");
const QString kDocumentFolder = QStringLiteral("DocumentFolder");
const QString kExcelFileNameAddText = QStringLiteral("ExcelFileNameAddText");
const QString kDefaultExcelFileNameAddText = QStringLiteral(" 熱負荷計算書");

// The root node's design role value (the largest Long: no design).
constexpr int kRootDesign = 2147483647;
// Each tree item carries its design number under this role, which is how selectedDesign and
// redrawDesign match items to entries of m_designs.
constexpr int kDesignRole = Qt::UserRole;

// Indexed by the zero-based tab index, so the order must follow that of the tabs.
const int kHelpContexts[] = {83, 85, 87};

struct TreeNode {
    int design;
    const char* caption;
};
// This table drives the whole colour page: LoadSettings makes one tree item and one m_designs
// entry per row, in this order, and saving and resetting walk those entries. A new row therefore
// also needs a default colour that defaultIndex can find.
const TreeNode kTreeNodes[] = {
    {modProjectModule::ObjectDesignProtectedCell, "保護セル背景"},
    {modProjectModule::ObjectDesignCommonCondition, "共通室内条件参照のセル背景"},
    {modProjectModule::ObjectDesignTitleBack, "表タイトル背景"},
    {modProjectModule::ObjectDesignTitleText, "表タイトル文字"},
    {modProjectModule::ObjectDesignErrorText, "エラー文字"},
};

// Index of a design number in DefaultObjectDesigns (1-6, then 99).
int defaultIndex(int design)
{
    // Designs 1 to 6 map to indexes 0 to 5, so design 3 gives 2. The reserved design does not
    // follow that count and takes the next place, 6.
    return design == modProjectModule::ObjectDesignReserved ? 6 : design - 1;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("lbl"));
    return l;
}

} // namespace

// The order matters here: the edit manager is given boxes and a grid that the page builders
// create, and LoadSettings writes into the widgets of all three pages. tabChanged is connected
// after the tabs are added, so adding them does not call it.
frmオプション::frmオプション(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmオプション"));
    setWindowTitle(QStringLiteral("オプション"));

    auto* layout = new QVBoxLayout(this);
    tabPage = new QTabWidget(this);
    tabPage->setObjectName(QStringLiteral("tabPage"));
    const QString tabNames[] = {QStringLiteral("全般"), QStringLiteral("色"), QStringLiteral("壁体記号形式")};
    for (int k = 0; k < 3; ++k) {
        auto* page = new QWidget(tabPage);
        page->setObjectName(QStringLiteral("fraPage%1").arg(k));
        page->setAutoFillBackground(true);
        tabPage->addTab(page, tabNames[k]);
    }
    buildGeneralPage(tabPage->widget(0));
    buildColorPage(tabPage->widget(1));
    buildWallNamePage(tabPage->widget(2));
    layout->addWidget(tabPage);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdOk, cmdCancel}) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    cmdOk->setDefault(true);

    // When SaveSettings refuses the input the dialog stays open, with the focus on the box to
    // correct.
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        if (!SaveSettings())
            return;
        m_ok = true;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        m_ok = false;
        reject();
    });
    connect(tabPage, &QTabWidget::currentChanged, this, &frmオプション::tabChanged);
    new TabSwitchKeys(this, tabPage->tabBar());

    // The edit commands of the grid and the text boxes. The manager is the
    // dialog's own: the main window's Edit menu does not follow it.
    m_editManager = new clsEditManager(this);
    m_editManager->InitClass(this);
    // A folder and a file name's ending are no document texts: any
    // character the file system takes is theirs.
    for (QLineEdit* box : txtFolder)
        m_editManager->AnyTextAdd(box);
    m_editManager->AnyTextAdd(txtExcelFileNameAddText);
    // The lookup can give null, in which case the grid keeps its own size.
    if (clsEditFlexGrid* grid = m_editManager->GetEditFlexGrid(fgWallDefaultName)) {
        grid->AutoFitSize(3);
        // The page's layout keeps the fitted size.
        fgWallDefaultName->setFixedSize(fgWallDefaultName->size());
    }

    modHelp::SetHelpContext(this, 82);
    LoadSettings();
    // setSelectedTab calls tabChanged itself, so the help context becomes 83 for the first tab
    // even though that tab is already current and Qt sends no change signal.
    setSelectedTab(1);
}

// TermClass runs here while the edited widgets still exist; QObject deletes the child widgets only
// after this body has ended.
frmオプション::~frmオプション()
{
    if (m_editManager)
        m_editManager->TermClass();
}

void frmオプション::buildGeneralPage(QWidget* Page)
{
    auto* layout = new QVBoxLayout(Page);
    auto* fra = new QGroupBox(QStringLiteral("最近使ったファイル"), Page);
    fra->setObjectName(QStringLiteral("fra"));
    auto* fraLayout = new QHBoxLayout(fra);
    fraLayout->addWidget(caption(QStringLiteral("ファイルメニューの下方に表示する最近使ったファイルの一覧をクリアします。\n"
                                                "一覧をクリアしてもファイルは削除されません。"),
                                 fra),
                         1);
    cmdHistryFileClear = new QPushButton(QStringLiteral("一覧のクリア..."), fra);
    cmdHistryFileClear->setObjectName(QStringLiteral("cmdHistryFileClear"));
    fraLayout->addWidget(cmdHistryFileClear, 0, Qt::AlignBottom);
    layout->addWidget(fra);
    connect(cmdHistryFileClear, &QPushButton::clicked, this, &frmオプション::clearRecentFiles);

    const QString folderCaptions[] = {QStringLiteral("標準物件ファイルフォルダ:"),
                                      QStringLiteral("マスターデータ・ユーザー登録データファイルフォルダ:"),
                                      QStringLiteral("壁体材料図ファイルフォルダ:")};
    // The index ties each box to its caption here and to its value in LoadSettings: 0 is the
    // document folder, 1 the master data folder, 2 the material picture folder. Only box 0 can be
    // edited and has a browse button.
    for (int i = 0; i < 3; ++i) {
        layout->addWidget(caption(folderCaptions[i], Page));
        auto* row = new QHBoxLayout();
        txtFolder[i] = new QLineEdit(Page);
        txtFolder[i]->setObjectName(QStringLiteral("txtFolder%1").arg(i));
        row->addWidget(txtFolder[i]);
        if (i == 0) {
            cmdFolderRef = new QPushButton(QStringLiteral("..."), Page);
            cmdFolderRef->setObjectName(QStringLiteral("cmdFolderRef0"));
            cmdFolderRef->setFixedWidth(32);
            row->addWidget(cmdFolderRef);
            connect(cmdFolderRef, &QPushButton::clicked, this, &frmオプション::browseFolder);
        } else {
            // Shown for information only, on the button face.
            txtFolder[i]->setReadOnly(true);
            QPalette palette = txtFolder[i]->palette();
            palette.setColor(QPalette::Base, palette.color(QPalette::Button));
            txtFolder[i]->setPalette(palette);
        }
        layout->addLayout(row);
    }
    layout->addWidget(caption(QStringLiteral("出力するExcelファイル名の最後に付ける文字:"), Page));
    txtExcelFileNameAddText = new QLineEdit(Page);
    txtExcelFileNameAddText->setObjectName(QStringLiteral("txtExcelFileNameAddText"));
    layout->addWidget(txtExcelFileNameAddText);
    layout->addStretch();
}

void frmオプション::buildColorPage(QWidget* Page)
{
    auto* layout = new QHBoxLayout(Page);
    tvwDesign = new QTreeWidget(Page);
    tvwDesign->setObjectName(QStringLiteral("tvwDesign"));
    tvwDesign->setHeaderHidden(true);
    // designIcon reads this size back and scales its box to it, so it must be set before
    // LoadSettings creates the icons.
    tvwDesign->setIconSize(QSize(35, 18));
    layout->addWidget(tvwDesign, 1);
    auto* buttons = new QVBoxLayout();
    cmdDesign = new QPushButton(QStringLiteral("色の変更..."), Page);
    cmdDesign->setObjectName(QStringLiteral("cmdDesign"));
    cmdResetColors = new QPushButton(QStringLiteral("リセット..."), Page);
    cmdResetColors->setObjectName(QStringLiteral("cmdResetColors"));
    buttons->addWidget(cmdDesign);
    buttons->addWidget(cmdResetColors);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(cmdDesign, &QPushButton::clicked, this, &frmオプション::changeColor);
    connect(cmdResetColors, &QPushButton::clicked, this, &frmオプション::resetColors);
    // Filling the tree in LoadSettings already fires this signal, so cmdDesign has to exist by
    // then.
    connect(tvwDesign, &QTreeWidget::currentItemChanged, this, &frmオプション::designNodeSelected);
    // A double click on the root has no colour to change and is left to the tree, which folds or
    // unfolds it.
    connect(tvwDesign, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->data(0, kDesignRole).toInt() != kRootDesign)
            changeColor();
    });
}

void frmオプション::buildWallNamePage(QWidget* Page)
{
    auto* layout = new QVBoxLayout(Page);
    layout->addWidget(caption(QStringLiteral("壁体記号形式:"), Page));
    fgWallDefaultName = new FlexGrid(Page);
    fgWallDefaultName->setObjectName(QStringLiteral("fgWallDefaultName"));
    // One heading row and nine wall types: row k stands for wall type k, both when the names are
    // loaded and when they are saved.
    fgWallDefaultName->setRows(10);
    fgWallDefaultName->setCols(2);
    fgWallDefaultName->setFixedRows(1);
    fgWallDefaultName->setFixedCols(1);
    fgWallDefaultName->setEditable(2);
    fgWallDefaultName->setTextMatrix(0, 0, QStringLiteral("壁体種類"));
    fgWallDefaultName->setTextMatrix(0, 1, QStringLiteral("記号形式"));
    fgWallDefaultName->setColWidth(0, 1110);
    fgWallDefaultName->setColWidth(1, 1215);
    for (int k = 1; k <= 9; ++k)
        fgWallDefaultName->setTextMatrix(k, 0, modProjectModule::WallTypeName(k));
    layout->addWidget(fgWallDefaultName, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch();
}

// The list is built from kTreeNodes on the first call and kept in a static, so the returned
// reference stays valid between calls.
const QList<int>& frmオプション::TreeDesignNumbers()
{
    static const QList<int> numbers = [] {
        QList<int> list;
        for (const TreeNode& node : kTreeNodes)
            list << node.design;
        return list;
    }();
    return numbers;
}

// Gives the characters of Text that a file name cannot hold, each one once and in order of first
// appearance; an empty result means the text is acceptable. For "a/b/c?" the second slash is
// already in the result, so it returns "/?".
QString frmオプション::FileNameRefusedCharacters(const QString& Text)
{
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    QString found;
    for (const QChar c : Text) {
        // Control characters are caught by their Unicode category, since the list above names only
        // visible ones.
        if ((refused.contains(c) || c.category() == QChar::Other_Control) && !found.contains(c))
            found += c;
    }
    return found;
}

void frmオプション::LoadSettings()
{
    clsRegistry& registry = clsRegistry::Program();
    // The text is remembered as loaded so that DocumentFolderAccepted can tell a folder entered
    // now from one that was already stored.
    m_loadedDocumentFolder =
        registry.GetFormSetting(nullptr, kDocumentFolder, clsRegistry::GetSpecialFolder(CSIDL_PERSONAL), true, kOptionKey);
    txtFolder[0]->setText(m_loadedDocumentFolder);
    // This folder is read from the current user's registry branch and the next one from the local
    // machine's. SaveSettings writes neither back, which matches their read-only boxes.
    txtFolder[1]->setText(registry.RegGetString(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(),
                                                QStringLiteral("MasterDatasFolder"), registry.AppPath()));
    txtFolder[2]->setText(registry.RegGetString(HKEY_LOCAL_MACHINE, clsRegistry::SetupKeyName(),
                                                QStringLiteral("MaterialPicturesFolder"), registry.AppPath()));
    txtExcelFileNameAddText->setText(
        registry.GetFormSetting(nullptr, kExcelFileNameAddText, kDefaultExcelFileNameAddText, true, kOptionKey));

    tvwDesign->clear();
    m_designs.clear();
    m_root = new QTreeWidgetItem(tvwDesign, {QStringLiteral("シート色")});
    m_root->setData(0, kDesignRole, kRootDesign);
    // A negative value makes designIcon draw the folder icon instead of a colour.
    m_root->setIcon(0, designIcon(-1));
    for (const TreeNode& node : kTreeNodes) {
        // m_designs holds copies. Colour changes and resets work on these, so Cancel leaves the
        // designs in modProjectModule untouched.
        m_designs.insert(node.design, modProjectModule::CurrentObjectDesign(node.design));
        auto* item = new QTreeWidgetItem(m_root, {QString::fromUtf8(node.caption)});
        item->setData(0, kDesignRole, node.design);
        item->setIcon(0, designIcon(m_designs[node.design].Color));
    }
    tvwDesign->expandAll();
    tvwDesign->setCurrentItem(m_root->child(0));
    // Sets the state of the colour button directly, without relying on the selection signal.
    designNodeSelected();

    for (int k = 1; k <= 9; ++k)
        fgWallDefaultName->setTextMatrix(k, 1, modProjectModule::WallDefaultNames(k));
}

// Returns false, with nothing stored, when the file name ending or the folder is refused. Both
// checks must stay ahead of the first write, or a refusal would leave the settings half saved.
bool frmオプション::SaveSettings()
{
    const QString refused = FileNameRefusedCharacters(txtExcelFileNameAddText->text());
    if (!refused.isEmpty()) {
        QString shown;
        // A control character has no visible form, so a label stands in for it. Other characters
        // get a leading space: "/?" becomes " / ?", and trimming leaves "/ ?".
        for (const QChar c : refused)
            shown += c.category() == QChar::Other_Control ? QStringLiteral(" (制御文字)") : QStringLiteral(" ") + c;
        MsgBox(QStringLiteral("出力するExcelファイル名の最後に付ける文字には、ファイル名に使えない次の文字は使えません。\r\n\r\n")
                   + shown.trimmed(),
               MessageBoxService::OKOnly | MessageBoxService::Exclamation);
        // The box is on the first tab, and it can take the focus only when that tab is showing.
        setSelectedTab(1);
        txtExcelFileNameAddText->setFocus();
        txtExcelFileNameAddText->selectAll();
        return false;
    }
    if (!DocumentFolderAccepted())
        return false;
    clsRegistry& registry = clsRegistry::Program();
    registry.SaveFormSetting(nullptr, kDocumentFolder, txtFolder[0]->text(), true, kOptionKey);
    registry.SaveFormSetting(nullptr, kExcelFileNameAddText, txtExcelFileNameAddText->text(), true, kOptionKey);
    // A cell still being edited counts with its new text.
    if (fgWallDefaultName->EditWindow())
        fgWallDefaultName->setFocus();
    // Only the colour is copied back; the other members of the current design keep their values.
    for (auto it = m_designs.cbegin(); it != m_designs.cend(); ++it)
        modProjectModule::CurrentObjectDesign(it.key()).Color = it.value().Color;
    for (int k = 1; k <= 9; ++k)
        modProjectModule::WallDefaultNames(k) = fgWallDefaultName->TextMatrix(k, 1);
    // SaveOptions gets no arguments, so the colours and wall names must be in modProjectModule
    // before this call.
    modProjectModule::SaveOptions();
    return true;
}

// Returns the question to put to the user, or an empty string when there is nothing to ask. An
// empty folder counts as no problem. A path that exists but is a file gets a different sentence
// from one that does not exist.
QString frmオプション::DocumentFolderProblem(const QString& Folder)
{
    if (Folder.isEmpty())
        return QString();
    const QFileInfo info(Folder);
    if (info.isDir())
        return QString();
    const QString quoted = QLatin1Char('\'') + Folder + QLatin1Char('\'');
    const QString home = QLatin1Char('\'') + QDir::toNativeSeparators(QDir::homePath()) + QLatin1Char('\'');
    return QStringLiteral("標準物件ファイルフォルダの ") + quoted
           + (info.exists() ? QStringLiteral(" はフォルダではありません。") : QStringLiteral(" というフォルダはありません。"))
           + QStringLiteral("\r\n\r\nこのままでは、ファイルを開くときと保存するときのダイアログは、ホームフォルダ ") + home
           + QStringLiteral(" から始まります。\r\n\r\nこのまま設定しますか?");
}

bool frmオプション::DocumentFolderAccepted()
{
    // Asked only of a folder entered now: a stored one is left as it is.
    const QString folder = txtFolder[0]->text();
    if (folder == m_loadedDocumentFolder)
        return true;
    const QString problem = DocumentFolderProblem(folder);
    if (problem.isEmpty())
        return true;
    // No is the default button, so a hasty Enter leads back to the box. Yes accepts the folder
    // even though it cannot be used as it stands.
    if (MsgBox(problem, MessageBoxService::YesNo | MessageBoxService::Exclamation | MessageBoxService::DefaultButton2)
        == MessageBoxService::Yes)
        return true;
    setSelectedTab(1);
    txtFolder[0]->setFocus();
    txtFolder[0]->selectAll();
    return false;
}

int frmオプション::SelectedTab() const
{
    // Counts from 1, the same way setSelectedTab does, so the caller can hand the value back at
    // the next opening.
    return tabPage->currentIndex() + 1;
}

void frmオプション::setSelectedTab(int Tab)
{
    // A number outside the tabs, such as 0 or 4, leaves the current tab showing; the help context
    // is still refreshed for it below.
    if (Tab >= 1 && Tab <= tabPage->count())
        tabPage->setCurrentIndex(Tab - 1);
    tabChanged(tabPage->currentIndex());
}

void frmオプション::tabChanged(int Index)
{
    // Index 1, the colour tab, gives 85. An index outside the three tabs, such as the -1 Qt uses
    // for no tab, falls back to the dialog's general context 82.
    modHelp::SetHelpContext(this, Index >= 0 && Index < 3 ? kHelpContexts[Index] : 82);
}

// Only fills the box; the chosen folder is checked and stored like a typed one when OK is pressed.
// An empty result leaves the present text alone.
void frmオプション::browseFolder()
{
    const QString chosen = modBrowseForFolder::BrowseForFolder(this, QStringLiteral("設定するフォルダを選んでください。"),
                                                               txtFolder[0]->text());
    if (chosen.isEmpty())
        return;
    txtFolder[0]->setText(chosen);
    txtFolder[0]->setFocus();
}

void frmオプション::clearRecentFiles()
{
    if (MsgBox(QStringLiteral("最近使用したファイルの一覧をファイルメニューからクリアします。"),
               MessageBoxService::YesNo | MessageBoxService::Exclamation)
        != MessageBoxService::Yes)
        return;
    // A callback set through setRecentFilesClear takes precedence, so the caller can clear the
    // list through its own registry object.
    if (m_recentFilesClear)
        m_recentFilesClear();
    else
        clsRegistry::Program().FileHistoryClear();
}

// Gives the design number of the current item, or 0 when no colour can be changed: with no current
// item, or on the root, whose number is not a key of m_designs.
int frmオプション::selectedDesign() const
{
    const QTreeWidgetItem* item = tvwDesign->currentItem();
    if (!item)
        return 0;
    const int design = item->data(0, kDesignRole).toInt();
    return m_designs.contains(design) ? design : 0;
}

void frmオプション::designNodeSelected()
{
    cmdDesign->setEnabled(selectedDesign() != 0);
}

void frmオプション::changeColor()
{
    const int design = selectedDesign();
    if (design == 0)
        return;
    // Stays empty when the user cancels, which keeps a cancelled choice apart from every real
    // colour value, 0 included.
    std::optional<std::int32_t> chosen;
    if (m_colorChooser) {
        chosen = m_colorChooser(this, m_designs[design].Color);
    } else {
        // QColorDialog returns an invalid colour on cancel, hence the test before converting.
        const QColor color = QColorDialog::getColor(SystemColors::ToQColor(m_designs[design].Color), this);
        if (color.isValid())
            chosen = SystemColors::FromQColor(color);
    }
    if (!chosen)
        return;
    m_designs[design].Color = *chosen;
    redrawDesign(design);
}

// Resets the copies in m_designs and their icons only. The defaults become current when OK saves
// them, and Cancel still drops them.
void frmオプション::resetColors()
{
    if (MsgBox(QStringLiteral("すべての色の設定をリセットし、初期状態に戻します。"),
               MessageBoxService::YesNo | MessageBoxService::Exclamation)
        != MessageBoxService::Yes)
        return;
    const auto defaults = modProjectModule::DefaultObjectDesigns();
    for (auto it = m_designs.begin(); it != m_designs.end(); ++it) {
        it.value().Color = defaults[size_t(defaultIndex(it.key()))].Color;
        redrawDesign(it.key());
    }
}

void frmオプション::redrawDesign(int DesignNumber)
{
    // The root's children are searched by design number, so this does not depend on their order in
    // the tree.
    for (int i = 0; i < m_root->childCount(); ++i) {
        QTreeWidgetItem* item = m_root->child(i);
        if (item->data(0, kDesignRole).toInt() == DesignNumber)
            item->setIcon(0, designIcon(m_designs[DesignNumber].Color));
    }
}

QIcon frmオプション::designIcon(std::int32_t Color) const
{
    // A box in the design's colour; the root gets the closed-folder icon in
    // a box of the window colour.
    const QSize size = tvwDesign->iconSize();
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const bool folder = Color < 0;
    painter.setPen(palette().color(folder ? QPalette::Mid : QPalette::WindowText));
    painter.setBrush(folder ? palette().color(QPalette::Base) : SystemColors::ToQColor(Color));
    // With the 35 by 18 icon the rectangle is (0, 1, 34, 15). The outline adds one pixel each way,
    // so it covers columns 0 to 34 and rows 1 to 16, leaving a clear row above and below.
    painter.drawRect(QRect(0, 1, size.width() - 1, size.height() - 3));
    if (folder) {
        const QPixmap icon = style()->standardIcon(QStyle::SP_DirClosedIcon).pixmap(16, 16);
        // Centres the 16-pixel folder icon in the box: for 35 by 18, x is 19 / 2 = 9 and y is 0 /
        // 2 + 1 = 1.
        painter.drawPixmap((size.width() - 16) / 2, (size.height() - 2 - 16) / 2 + 1, icon);
    }
    painter.end();
    return QIcon(pixmap);
}

// Chooses what Enter presses from where the focus is: the colour button in the tree, OK elsewhere,
// and neither of the two in the grid.
void frmオプション::updateDefaultButton(QWidget* Focused)
{
    // isAncestorOf is true only within the same window, so focus moving into a message box or the
    // colour dialog changes nothing here.
    if (!Focused || !isAncestorOf(Focused))
        return;
    const bool inGrid = Focused == fgWallDefaultName || fgWallDefaultName->isAncestorOf(Focused);
    const bool inTree = Focused == tvwDesign || tvwDesign->isAncestorOf(Focused);
    cmdDesign->setDefault(inTree);
    cmdOk->setDefault(!inGrid && !inTree);
}

void frmオプション::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A filter on qApp sees the events of the whole program, so it is in place only while the
    // dialog is shown; hideEvent takes it out again.
    qApp->installEventFilter(this);
}

void frmオプション::hideEvent(QHideEvent* Event)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(Event);
}

// Sees a key press before the focused widget does. The press is swallowed only when handleKey has
// dealt with it; focus events are always passed on.
bool frmオプション::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::FocusIn) {
        if (auto* w = qobject_cast<QWidget*>(Watched))
            updateDefaultButton(w);
    } else if (Event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(Watched);
        if (w && (w == this || isAncestorOf(w))) {
            auto* key = static_cast<QKeyEvent*>(Event);
            if (handleKey(key->key(), key->modifiers()))
                return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

// Returns true when the key has been used up. False lets the press go on to the focused widget,
// which then applies its own handling.
bool frmオプション::handleKey(int Key, Qt::KeyboardModifiers Modifiers)
{
    // Drops other modifiers, above all the keypad one, so that Delete on the number pad compares
    // equal to the plain key.
    const Qt::KeyboardModifiers mods = Modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier && (Key == Qt::Key_PageUp || Key == Qt::Key_PageDown)) {
        // There is no wrapping: on tab 3, Ctrl+PageDown gives 4, which is out of range, so the tab
        // stays. The key is swallowed all the same.
        const int tab = SelectedTab() + (Key == Qt::Key_PageUp ? -1 : 1);
        if (tab >= 1 && tab <= tabPage->count())
            setSelectedTab(tab);
        return true;
    }
    enum Command { None, Cut, Copy, Paste, InsertRow, Delete, Modify };
    Command command = None;
    if (mods == Qt::ControlModifier && Key == Qt::Key_X)
        command = Cut;
    else if (mods == Qt::ControlModifier && Key == Qt::Key_C)
        command = Copy;
    else if (mods == Qt::ControlModifier && Key == Qt::Key_V)
        command = Paste;
    else if (mods == Qt::ShiftModifier && Key == Qt::Key_Insert)
        command = InsertRow;
    else if (mods == Qt::NoModifier && Key == Qt::Key_Delete)
        command = Delete;
    else if (mods == Qt::NoModifier && Key == Qt::Key_F2)
        command = Modify;
    if (command == None)
        return false;
    // Only the grid and the text boxes take edit commands; an open cell
    // editor handles its own keys.
    QWidget* focused = QApplication::focusWidget();
    if (!focused || (focused != fgWallDefaultName && !qobject_cast<QLineEdit*>(focused)))
        return false;
    if (fgWallDefaultName->EditWindow() && fgWallDefaultName->EditWindow()->isAncestorOf(focused))
        return false;
    // The nine rows stand for the nine construction kinds: the grid's
    // commands work on cells only, never insert, delete or paste whole rows.
    const bool inGrid = focused == fgWallDefaultName;
    // Refreshed before the Enabled queries below, so that they answer for the widget that has the
    // focus now.
    m_editManager->StateRefresh();
    switch (command) {
    case Cut:
        // Cutting in the grid also empties the cells, so it must be allowed to clear them as well.
        if (!m_editManager->CutEnabled() || (inGrid && !m_editManager->ClearEnabled()))
            return false;
        m_editManager->EditCut();
        return true;
    case Copy:
        if (!m_editManager->CopyEnabled())
            return false;
        m_editManager->EditCopy(false, true);
        return true;
    case Paste:
        // In the grid, InsertPasteEnabled signals that the paste would insert rows, which would
        // break the match between rows and wall types.
        if (!m_editManager->PasteEnabled() || (inGrid && m_editManager->InsertPasteEnabled()))
            return false;
        m_editManager->EditPaste();
        return true;
    case InsertRow:
        if (inGrid || !m_editManager->InsertRowEnabled())
            return false;
        m_editManager->EditInsertRow();
        return true;
    case Delete:
        // Delete only empties cells in the grid, keeping the row count, while in a text box it
        // deletes text.
        if (inGrid) {
            if (!m_editManager->ClearEnabled())
                return false;
            m_editManager->EditClear();
            return true;
        }
        if (!m_editManager->DeleteEnabled())
            return false;
        m_editManager->EditDelete(false, true);
        return true;
    case Modify:
        if (!m_editManager->ModifyEnabled())
            return false;
        m_editManager->EditModify();
        return true;
    case None:
        break;
    }
    return false;
}
