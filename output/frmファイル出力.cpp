/*
 * Builds the modal dialog that collects what a file output needs and hands it to the main window.
 * The constructor creates the controls, connects them and calls InitDialog, which ticks the lists
 * and selects "すべて" for rooms and systems. The pickers hold ticks; the print flags in ProjectModel
 * are written from them after an OK and again in StartOutput, which also covers "すべて". StartOutput
 * then has the target file checked, hides the dialog, passes the ticked lists to RunFileOutput and
 * closes with accept.
 */
#include "output/frmファイル出力.h"

#include "app/IMainWindow.h"
#include "calc/ProjectModel.h"
#include "calc/clsSeriesSets.h"
#include "data/clsRegistry.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "model/clsRooms.h"
#include "output/FileOutputPlan.h"
#include "output/OutputFileCheck.h"
#include "output/frm印刷室指定.h"
#include "output/frm印刷系統指定.h"
#include "platform/ImageList.h"
#include "platform/MessageBoxService.h"
#include "ui/modUtilityFormWidgets.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QPixmap>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Selects the whole text of a line edit when it receives the focus, so that typing replaces the
// old text. It only watches: the edit still handles its own events.
class FocusSelectAll final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The selection waits for a zero timer because a mouse press that brings the focus is
        // delivered after FocusIn and would clear a selection made here. The edit is the timer's
        // context object, so the call is dropped if the edit is destroyed first.
        if (e->type() == QEvent::FocusIn)
            if (auto* edit = qobject_cast<QLineEdit*>(o))
                QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        return false;
    }
};

// Ctrl+A in the list acts as "すべて選択" while that button is enabled.
class CtrlA final : public QObject
{
public:
    CtrlA(QObject* parent, QPushButton* allSelect)
        : QObject(parent)
        , button(allSelect)
    {
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(e);
        // The modifiers must be exactly Ctrl; Ctrl+Shift+A, for example, goes on to the list.
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            // click() emits clicked, so the key takes the same path as the mouse and ends in
            // SetAllChecked(true).
            if (button->isEnabled())
                button->click();
            // The key is consumed even while the button is disabled, otherwise the tree would run
            // its own select-all for Ctrl+A.
            return true;
        }
        return false;
    }
    // Not owned; the button has to live as long as key events can reach this filter.
    QPushButton* button;
};

// The main window's widget as owner of a picker, or the fallback when there is no main window or
// it has no widget yet.
QWidget* ownerWindow(QWidget* fallback)
{
    IMainWindow* main = IMainWindow::Current();
    return main && main->Window() ? main->Window() : fallback;
}

} // namespace

frmファイル出力::frmファイル出力(QWidget* parent, Services S)
    : QDialog(parent)
    , m_services(std::move(S))
{
    setObjectName(QStringLiteral("frmファイル出力"));
    setWindowTitle(QStringLiteral("ファイル出力"));
    // Each service is defaulted on its own, so a caller may replace one and leave the other empty.
    // After these two blocks both can be called without a check.
    if (!m_services.BrowseForFolder)
        m_services.BrowseForFolder = [](QWidget* owner, const QString& title, const QString& start) {
            return QFileDialog::getExistingDirectory(owner, title, start);
        };
    if (!m_services.ShowPicker)
        m_services.ShowPicker = [](PrintPickerDialog& picker, QWidget* owner) { return picker.ShowModal(owner); };

    // 出力場所
    auto* fraExcelOutput = new QGroupBox(QStringLiteral("出力場所"), this);
    txtFolder = new QLineEdit(fraExcelOutput);
    txtFolder->installEventFilter(new FocusSelectAll(this));
    cmdFolderRef = new QPushButton(QStringLiteral("変更..."), fraExcelOutput);
    auto* place = new QHBoxLayout(fraExcelOutput);
    place->addWidget(new QLabel(QStringLiteral("出力フォルダ:"), fraExcelOutput));
    place->addWidget(txtFolder, 1);
    place->addWidget(cmdFolderRef);

    // 印刷範囲
    auto* range = new QGroupBox(QStringLiteral("印刷範囲"), this);
    auto* grid = new QGridLayout(range);
    lblPrintRoomCount = new QLabel(range);
    lblPrintSeriesCount = new QLabel(range);
    for (int i = 0; i < 2; ++i) {
        const QString text = i == 0 ? QStringLiteral("すべて") : QStringLiteral("指定");
        optPrintRoomSelect[i] = new QRadioButton(text, range);
        optPrintSeriesSelect[i] = new QRadioButton(text, range);
    }
    // All four radio buttons have the same parent, and Qt would treat them as one exclusive set.
    // The two groups keep the room choice and the system choice independent; id 0 is "すべて", id 1
    // "指定".
    auto* roomGroup = new QButtonGroup(range);
    auto* seriesGroup = new QButtonGroup(range);
    for (int i = 0; i < 2; ++i) {
        roomGroup->addButton(optPrintRoomSelect[i], i);
        seriesGroup->addButton(optPrintSeriesSelect[i], i);
    }
    cmdPrintRoomSelect = new QPushButton(QStringLiteral("室指定..."), range);
    cmdPrintSeriesSelect = new QPushButton(QStringLiteral("系統指定..."), range);
    grid->addWidget(new QLabel(QStringLiteral("室:"), range), 0, 0);
    grid->addWidget(lblPrintRoomCount, 0, 1);
    grid->addWidget(optPrintRoomSelect[0], 0, 2);
    grid->addWidget(optPrintRoomSelect[1], 0, 3);
    grid->addWidget(cmdPrintRoomSelect, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("系統:"), range), 1, 0);
    grid->addWidget(lblPrintSeriesCount, 1, 1);
    grid->addWidget(optPrintSeriesSelect[0], 1, 2);
    grid->addWidget(optPrintSeriesSelect[1], 1, 3);
    grid->addWidget(cmdPrintSeriesSelect, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("印刷時刻:"), range), 2, 0);
    for (int i = 0; i < 2; ++i) {
        // Index 0 is cooling in grid row 2, index 1 heating in row 3; InitDialog fills the labels
        // by the same index.
        lblPrintTime[i] = new QLabel(range);
        grid->addWidget(new QLabel(i == 0 ? QStringLiteral("冷房") : QStringLiteral("暖房"), range), 2 + i, 1);
        grid->addWidget(lblPrintTime[i], 2 + i, 2, 1, 3);
    }
    grid->setColumnStretch(5, 1);

    // 出力項目
    auto* items = new QGroupBox(QStringLiteral("出力項目"), this);
    lvwPrintItem = new QTreeWidget(items);
    lvwPrintItem->setObjectName(QStringLiteral("lvwPrintItem"));
    lvwPrintItem->setHeaderLabels({QStringLiteral("印刷項目")});
    lvwPrintItem->setRootIsDecorated(false);
    cmdPrintItemAllSelect = new QPushButton(QStringLiteral("すべて選択"), items);
    cmdPrintItemAllDeSelect = new QPushButton(QStringLiteral("すべて解除"), items);
    // The filter takes the button's pointer, so it can be installed only after the button has been
    // created.
    lvwPrintItem->installEventFilter(new CtrlA(this, cmdPrintItemAllSelect));
    auto* itemLayout = new QVBoxLayout(items);
    itemLayout->addWidget(lvwPrintItem, 1);
    auto* itemButtons = new QHBoxLayout;
    itemButtons->addWidget(cmdPrintItemAllSelect);
    itemButtons->addWidget(cmdPrintItemAllDeSelect);
    itemButtons->addStretch(1);
    itemLayout->addLayout(itemButtons);

    cmdPrint = new QPushButton(QStringLiteral("出力"), this);
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdPrint);
    bottom->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraExcelOutput);
    layout->addWidget(range);
    layout->addWidget(items, 1);
    layout->addLayout(bottom);
    resize(440, 530);

    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in the folder box
    // would then press one of them.
    for (QPushButton* b : {cmdFolderRef, cmdPrintRoomSelect, cmdPrintSeriesSelect, cmdPrintItemAllSelect,
                           cmdPrintItemAllDeSelect, cmdPrint, cmdClose})
        b->setAutoDefault(false);

    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdFolderRef, &QPushButton::clicked, this, [this] { cmdFolderRef_Click(); });
    connect(cmdPrintItemAllSelect, &QPushButton::clicked, this, [this] { SetAllChecked(true); });
    connect(cmdPrintItemAllDeSelect, &QPushButton::clicked, this, [this] { SetAllChecked(false); });
    connect(cmdPrintRoomSelect, &QPushButton::clicked, this, [this] { cmdPrintRoomSelect_Click(); });
    connect(cmdPrintSeriesSelect, &QPushButton::clicked, this, [this] { cmdPrintSeriesSelect_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    // A switch reports two toggles, one button going off and one coming on; the label is refreshed
    // for the second only.
    connect(roomGroup, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            UpdateRoomLabel();
    });
    connect(seriesGroup, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            UpdateSeriesLabel();
    });
    // A check-box change marks the flag, so that the click that follows it
    // does not invert the check again; a click elsewhere on the selected
    // item inverts its check.
    connect(lvwPrintItem, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        // Trace of a click on a check box: Qt flips the check and emits itemChanged, which sets
        // the flag; the itemClicked that follows finds it set, clears it and returns. Without the
        // flag the click would flip the check straight back.
        mCheckChanged = true;
        lvwPrintItem->setCurrentItem(item);
        UpdateOutputButtons();
        // A change by the keyboard has no click after it.
        QTimer::singleShot(0, this, [this] { mCheckChanged = false; });
    });
    connect(lvwPrintItem, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (mCheckChanged) {
            mCheckChanged = false;
            return;
        }
        if (item && item == lvwPrintItem->currentItem()) {
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            // The setCheckState above emitted itemChanged at once and so set the flag again. No
            // click belongs to that change, so the flag is cleared here and the next click counts.
            mCheckChanged = false;
        }
    });

    // The dialog has no help topic of its own.
    clsRegistry::Program().LoadColumnWidths(this, QStringLiteral("PrintItemInfo"), lvwPrintItem->header());
    // Runs after the signals are connected, so selecting the radio buttons in it already reaches
    // the label handlers.
    InitDialog();
    // InitDialog fills the list with its signals blocked, so the button states have to be brought
    // up to date by hand.
    UpdateOutputButtons();
}

frmファイル出力::~frmファイル出力()
{
    // The controls go with the window, after this object: none of their
    // signals reaches the dialog then.
    modUtilityForm::DetachControls(this);
    // The header still exists here: child widgets are deleted by the base class destructor, after
    // this body.
    clsRegistry::Program().SaveColumnWidths(this, QStringLiteral("PrintItemInfo"), lvwPrintItem->header());
}

// Sets the starting state: all lists ticked, "すべて" for rooms and systems, and the print hours of
// the current document.
void frmファイル出力::InitDialog()
{
    mCheckChanged = false;
    lvwPrintItem->clear();
    // Stays an empty icon when the main window, the image list or the picture is missing; the rows
    // then show text alone.
    QIcon icon;
    if (IMainWindow* main = IMainWindow::Current())
        if (const ImageList* images = main->ImageListNamed(QStringLiteral("ilsBmpIcon16")))
            if (images->Exists(QStringLiteral("PrintPage")))
                icon = QIcon(QPixmap::fromImage(images->MaskedPicture(QStringLiteral("PrintPage"))));
    {
        // Setting the check states would emit itemChanged for the rows and be taken for ticks made
        // by the user.
        const QSignalBlocker block(lvwPrintItem);
        for (const QString& text : FileOutputPlan::ListTexts()) {
            // The tree as parent appends the row, so row numbers follow the order of ListTexts.
            // StartOutput relies on that when it turns rows into list indexes.
            auto* item = new QTreeWidgetItem(lvwPrintItem, {text});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Checked);
            item->setIcon(0, icon);
        }
    }
    optPrintRoomSelect[0]->setChecked(true);
    optPrintSeriesSelect[0]->setChecked(true);
    // setChecked emits nothing for a button that is already checked, so the labels are also
    // written directly.
    UpdateRoomLabel();
    UpdateSeriesLabel();
    QString hours[2];
    // The general items are read only with a current document; without one both hour texts stay
    // empty.
    if (clsDataDocument::Current()) {
        clsDocumentGeneral general;
        hours[0] = general.ValueText(203);
        hours[1] = general.ValueText(204);
    }
    lblPrintTime[0]->setText(FileOutputPlan::PrintTimeText(hours[0], true));
    // The second argument is true for heating only when the hour text is blank: "  " gives true,
    // "8" gives false. Cooling passes true in either case.
    lblPrintTime[1]->setText(FileOutputPlan::PrintTimeText(hours[1], hours[1].trimmed().isEmpty()));
}

// Counts the ticks and enables the buttons from the count. Of five lists, 0 ticked leaves only
// "すべて選択" enabled, 3 ticked enables all three buttons, and 5 ticked disables "すべて選択". An empty
// list disables them all.
void frmファイル出力::UpdateOutputButtons()
{
    const int n = lvwPrintItem->topLevelItemCount();
    int k = 0;
    for (int i = 0; i < n; ++i)
        k += lvwPrintItem->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
    cmdPrintItemAllSelect->setEnabled(k < n);
    cmdPrintItemAllDeSelect->setEnabled(k > 0);
    cmdPrint->setEnabled(k > 0);
}

void frmファイル出力::SetAllChecked(bool Checked)
{
    {
        // Blocked so that a mass change neither sets mCheckChanged nor recounts the ticks once per
        // row.
        const QSignalBlocker block(lvwPrintItem);
        for (int i = 0; i < lvwPrintItem->topLevelItemCount(); ++i)
            lvwPrintItem->topLevelItem(i)->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
    }
    lvwPrintItem->viewport()->update();
    // The blocked itemChanged would have done this, so it is called once for the whole change.
    UpdateOutputButtons();
}

// Shows covered/total. With 12 rooms, "すべて" shows "12/12"; "指定" shows "0/12" until a picker has
// ended with OK, then for example "3/12". Without rooms in the model it shows "0/0".
void frmファイル出力::UpdateRoomLabel()
{
    const clsRooms* rooms = ProjectModel::Current().Rooms.get();
    const int total = rooms ? rooms->Count() : 0;
    const bool all = optPrintRoomSelect[0]->isChecked();
    lblPrintRoomCount->setText(QStringLiteral("%1/%2").arg(all ? total : mSelectedRoomCount).arg(total));
    cmdPrintRoomSelect->setEnabled(!all);
}

void frmファイル出力::UpdateSeriesLabel()
{
    const clsSeriesSets* systems = ProjectModel::Current().SeriesSets.get();
    const int total = systems ? systems->Count() : 0;
    // The picked count is kept apart from the display, so switching to "すべて" and back shows the
    // earlier number again.
    const bool all = optPrintSeriesSelect[0]->isChecked();
    lblPrintSeriesCount->setText(QStringLiteral("%1/%2").arg(all ? total : mSelectedSeriesCount).arg(total));
    cmdPrintSeriesSelect->setEnabled(!all);
}

bool frmファイル出力::showPicker(PrintPickerDialog& Picker)
{
    return m_services.ShowPicker(Picker, ownerWindow(this));
}

void frmファイル出力::cmdPrintRoomSelect_Click()
{
    ProjectModel& model = ProjectModel::Current();
    // Made once from the rooms of that moment and then reused, which is what keeps the ticks
    // between two openings.
    if (!mRoomPicker)
        mRoomPicker = std::make_unique<frm印刷室指定>(ownerWindow(this), model.Rooms.get());
    // After a cancel, the print flags and the count stay as they were.
    if (!showPicker(*mRoomPicker) || !model.Rooms)
        return;
    PrintPickerDialog* picker = mRoomPicker.get();
    // The false stands for "not all rooms": this button is enabled only under "指定". The returned
    // number becomes the count in the label.
    mSelectedRoomCount =
        FileOutputPlan::ApplyRooms(*model.Rooms, false, [picker](std::int32_t id) { return picker->IsTicked(id); });
    UpdateRoomLabel();
}

void frmファイル出力::cmdPrintSeriesSelect_Click()
{
    ProjectModel& model = ProjectModel::Current();
    if (!mSeriesPicker)
        mSeriesPicker = std::make_unique<frm印刷系統指定>(ownerWindow(this), model.SeriesSets.get());
    if (!showPicker(*mSeriesPicker) || !model.SeriesSets)
        return;
    PrintPickerDialog* picker = mSeriesPicker.get();
    // Same path as for the rooms: flags from the ticks, count for the label.
    mSelectedSeriesCount = FileOutputPlan::ApplySystems(*model.SeriesSets, false,
                                                        [picker](std::int32_t id) { return picker->IsTicked(id); });
    UpdateSeriesLabel();
}

void frmファイル出力::cmdFolderRef_Click()
{
    const QString folder =
        m_services.BrowseForFolder(this, QStringLiteral("設定するフォルダを選んでください。"), txtFolder->text());
    // An empty answer means the chooser was cancelled; the box keeps its text.
    if (folder.isEmpty())
        return;
    // A folder that takes no files is refused as soon as it is chosen, not
    // after the whole run.
    const QString refusal = OutputFileCheck::FolderRefusal(FileOutputPlan::OutputPath(folder, outputTitle()));
    if (!refusal.isEmpty()) {
        MsgBox(refusal, MessageBoxService::Exclamation);
        return;
    }
    txtFolder->setText(FileOutputPlan::AddPathSeparator(folder));
    // The focus change also triggers FocusSelectAll, so the new folder appears selected.
    txtFolder->setFocus();
}

QString frmファイル出力::outputTitle()
{
    clsDataDocument* doc = clsDataDocument::Current();
    return doc ? doc->DataAccess().FileTitle() : QString();
}

void frmファイル出力::cmdPrint_Click()
{
    StartOutput();
}

void frmファイル出力::StartOutput()
{
    ProjectModel& model = ProjectModel::Current();
    if (model.Rooms) {
        PrintPickerDialog* picker = mRoomPicker.get();
        // The flags are written again because the user may have changed between "すべて" and "指定"
        // since the last picker closed. A picker that was never opened is passed as an empty
        // Ticked.
        FileOutputPlan::ApplyRooms(*model.Rooms, optPrintRoomSelect[0]->isChecked(),
                                   picker ? FileOutputPlan::Ticked([picker](std::int32_t id) { return picker->IsTicked(id); })
                                          : FileOutputPlan::Ticked());
    }
    if (model.SeriesSets) {
        PrintPickerDialog* picker = mSeriesPicker.get();
        FileOutputPlan::ApplySystems(*model.SeriesSets, optPrintSeriesSelect[0]->isChecked(),
                                     picker ? FileOutputPlan::Ticked([picker](std::int32_t id) { return picker->IsTicked(id); })
                                            : FileOutputPlan::Ticked());
    }

    const QString path = FileOutputPlan::OutputPath(txtFolder->text(), outputTitle());
    // A file that cannot be written is refused before the overwrite
    // question and before anything is computed.
    if (OutputFileCheck::RefusedUnwritable(path) || !OutputFileCheck::OverwriteConfirmed(path))
        return;
    // Hidden, not destroyed: the rows are still read below.
    hide();
    // Starts all false, and the loop is limited by both the array and the rows, so a list without
    // a row counts as not chosen.
    std::array<bool, FileOutputPlan::ListCount> checked{};
    for (int i = 0; i < FileOutputPlan::ListCount && i < lvwPrintItem->topLevelItemCount(); ++i)
        checked[std::size_t(i)] = lvwPrintItem->topLevelItem(i)->checkState(0) == Qt::Checked;
    if (IMainWindow* main = IMainWindow::Current())
        main->RunFileOutput(path, false, FileOutputPlan::Entries(checked), QStringLiteral("ファイル出力中..."));
    accept();
}
