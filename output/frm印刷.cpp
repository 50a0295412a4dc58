// frm印刷: the window, the report list, the stored settings, the range
// options and the pickers.

#include "output/frm印刷.h"

#include "app/IMainWindow.h"
#include "calc/ProjectModel.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "data/clsRegistry.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"
#include "model/clsWalls.h"
#include "output/FileOutputPlan.h"
#include "output/PrintSettings.h"
#include "output/book/BookPrinters.h"
#include "output/frm印刷時刻の選択_冷房.h"
#include "output/frm印刷時刻の選択_暖房.h"
#include "output/frm印刷室指定.h"
#include "output/frm印刷系統指定.h"
#include "platform/ImageList.h"
#include "platform/MessageBoxService.h"
#include "ui/modHelp.h"
#include "ui/TabSwitchKeys.h"
#include "ui/modNumberEntry.h"
#include "ui/modUtilityControl.h"
#include "ui/modUtilityConvert.h"
#include "ui/modUtilityFormWidgets.h"

#include <QButtonGroup>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The main window's widget, else the fallback. ShowModal passes nullptr, so there the result may
// be null.
QWidget* ownerWindow(QWidget* fallback)
{
    IMainWindow* main = IMainWindow::Current();
    return main && main->Window() ? main->Window() : fallback;
}

// A picture of the main window's shared list as an icon. Any missing link in the chain gives an
// empty icon, so callers need no check of their own.
QIcon sharedIcon(const QString& Key)
{
    if (IMainWindow* main = IMainWindow::Current())
        if (const ImageList* images = main->ImageListNamed(QStringLiteral("ilsBmpIcon16")))
            if (images->Exists(Key))
                return QIcon(QPixmap::fromImage(images->MaskedPicture(Key)));
    return QIcon();
}

// The number formats of the boxes: the year box holds four digits, the
// month, day and margin boxes two.
const QString YearFormat = QStringLiteral("####");
const QString TwoDigitFormat = QStringLiteral("##");

// Accepts ASCII 0-9 only: a full-width "２", a sign or a decimal point gives false. An empty text
// gives true, which lets judgedEntry return an emptied box unchanged.
bool isPlainDigits(const QString& Text)
{
    for (const QChar c : Text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The text a number box keeps when the user leaves it, judged from the whole
// text typed, pasted or committed by an input method (never key by key, so
// the digits around a refused character never join into another number).
// A refused text (no number, negative, more digits than Format has places)
// shows the refusal message quoting it, and the box gets back Kept, the text
// it had. An emptied box stays empty; plain ASCII digits stay as typed
// ("05"); any other number is written at the box's precision ("２" gives
// "2", "2.5" gives "3"), a zero as "0" (the format shows no digit for it).
QString judgedEntry(const QString& Text, const QString& Kept, const QString& Format)
{
    // The refusal is tested first, on the text as typed; the steps below then deal only with
    // accepted text. The message box takes the focus away, so callers must guard against being
    // entered a second time.
    if (const QString refusal = modNumberEntry::RefusalMessage(Text, Format); !refusal.isEmpty()) {
        MsgBox(refusal, MessageBoxService::Exclamation);
        return Kept;
    }
    // Surrounding blanks go, leading zeros stay: " 05 " comes back as "05", and blanks alone come
    // back as "".
    const QString typed = Text.trimmed();
    if (isPlainDigits(typed))
        return typed;
    const QString shown = modUtilityConvert::FormatNumberText(Text, Format);
    // An empty result has two causes. For a full-width "０" the format shows no digit although
    // something was typed, so "0" is returned; if nothing but blanks was typed, the text stays
    // empty.
    return shown.isEmpty() && !modUtilityConvert::ToNarrow(Text).trimmed().isEmpty() ? QStringLiteral("0") : shown;
}

// A margin box: up to two digits (0-99 mm) or empty, with its up-down
// buttons. It takes any text while the user types; the whole text is judged
// (judgedEntry) when the box is left, before a step of the buttons and
// before the settings are stored (Commit), and only then becomes the box's
// number. Its text is kept as typed when plain digits ("05" stays "05"); a
// step of the buttons writes the new number.
class MarginBox final : public QSpinBox
{
public:
    explicit MarginBox(QWidget* parent)
        : QSpinBox(parent)
    {
        // -1 is the number of an empty box; the margins proper are 0 to 99.
        setRange(-1, 99);
        // Qt shows this text at the minimum, -1. It has to be a space because an empty special
        // text switches the feature off.
        setSpecialValueText(QStringLiteral(" "));
        // A new spin box stands at 0, which would show as a margin of zero.
        setValue(-1);
        setAlignment(Qt::AlignRight);
        // The number follows the text only once it is judged.
        setKeyboardTracking(false);
    }
    // The text of the box's number ("" when empty), as last judged or set.
    QString Text() const { return value() < 0 ? QString() : textFromValue(value()); }
    // Shows the margin a stored or judged text means (PrintSettings::
    // MarginNumber: "5.0" shows 5); plain digits that mean it keep their
    // text ("05").
    void SetText(const QString& Text)
    {
        const int v = PrintSettings::MarginNumber(Text);
        const QString t = Text.trimmed();
        // Remembers the digits only when they differ from nothing the number says: "05" for 5 is
        // kept, while "5.0" is not plain digits and leaves this empty, so the box shows "5".
        m_typed = v >= 0 && isPlainDigits(t) && t.toInt() == v ? t : QString();
        // m_typed has to be set before this call, because the spin box asks textFromValue for the
        // text to show.
        setValue(v);
        // Written directly as well, so that the box ends with exactly the text typedPending
        // compares with, even when the number has not changed.
        lineEdit()->setText(v < 0 ? specialValueText() : textFromValue(v));
    }
    // Judges the text typed since the box last showed its number.
    void Commit()
    {
        // The refusal message takes the focus from the box, and focusOutEvent calls Commit again;
        // m_committing stops that second judgement and a second message.
        if (m_committing || m_stopped || !typedPending())
            return;
        m_committing = true;
        // Typing does not change the number, so Text() is still the last judged entry and serves
        // as the one to fall back on. With 5 in the box, "-3" is refused and gives 5 back, while
        // "2.5" becomes 3.
        SetText(judgedEntry(lineEdit()->text(), Text(), TwoDigitFormat));
        m_committing = false;
    }
    // The dialog goes: nothing typed is judged any more (no message while
    // the window is destroyed).
    void StopJudging() { m_stopped = true; }

protected:
    // Any text may be typed; only an empty text or plain digits that fit
    // are a number of the box as they stand.
    QValidator::State validate(QString& input, int&) const override
    {
        // Intermediate keeps the text in the box without making it a number; Invalid would reject
        // the keystroke. So "123" or "2.5" can be typed and waits for Commit.
        const QString t = input.trimmed();
        return t.size() <= 2 && isPlainDigits(t) ? QValidator::Acceptable : QValidator::Intermediate;
    }
    int valueFromText(const QString& text) const override
    {
        // The lone space shown for an empty box is trimmed away and reads as -1 again.
        const QString t = text.trimmed();
        return t.isEmpty() ? -1 : t.toInt();
    }
    QString textFromValue(int value) const override
    {
        if (value < 0)
            return QString();
        // The remembered digits count only while they mean the value asked for: with "05" kept, 5
        // gives "05" but 6 gives "6".
        if (!m_typed.isEmpty() && m_typed.toInt() == value)
            return m_typed;
        return QString::number(value);
    }
    // A typed text steps from the number it means, so both ways are open.
    StepEnabled stepEnabled() const override
    {
        return typedPending() ? StepUpEnabled | StepDownEnabled : QSpinBox::stepEnabled();
    }
    void stepBy(int steps) override
    {
        // The typed text is judged first, so the step starts from the number it means. Typed "05"
        // and one step up gives 5, then 6; an empty box steps from -1 to 0.
        Commit();
        // Without this, stepping away from a kept "05" and back would show "05" again instead of
        // "5".
        m_typed.clear();
        QSpinBox::stepBy(steps);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        // The box's own context menu (its paste) leaves the typed text alone.
        if (event->reason() == Qt::PopupFocusReason) {
            // The event goes to the line edit and to QWidget directly, passing over the spin box's
            // own handling, which would interpret the unfinished text.
            lineEdit()->event(event);
            QWidget::focusOutEvent(event);
            return;
        }
        // Comes before the base class so that the spin box finds an already judged text.
        Commit();
        QSpinBox::focusOutEvent(event);
    }
    // Hidden with its page (the focus leaves it afterwards): judged first,
    // before the spin box reads the text on its own.
    void hideEvent(QHideEvent* event) override
    {
        Commit();
        QSpinBox::hideEvent(event);
    }

private:
    // Compares the text shown with the text the current number would have, so no separate flag is
    // needed. Typing the same text back counts as no change.
    bool typedPending() const
    {
        return lineEdit()->text() != (value() < 0 ? specialValueText() : textFromValue(value()));
    }

    // The plain digits as entered, such as "05", or empty when the number's usual form is shown.
    QString m_typed;
    bool m_committing = false;
    bool m_stopped = false;
};

// The cast is unchecked and holds because buildWindow fills txtMargin with MarginBox objects
// alone; a plain QSpinBox there would make it undefined behaviour.
MarginBox* margin(QSpinBox* Box)
{
    return static_cast<MarginBox*>(Box);
}

} // namespace

frm印刷::frm印刷(QWidget* parent, Services S)
    : QDialog(parent)
    , m_services(std::move(S))
{
    setObjectName(QStringLiteral("frm印刷"));
    setWindowTitle(QStringLiteral("印刷・Excelファイル出力"));
    // The list of names decides for the whole printer source: if it is missing, all of Printers is
    // replaced by the system's.
    if (!m_services.Printers.Names)
        m_services.Printers = PrinterChoice::SystemSource();
    if (!m_services.ShowPicker)
        m_services.ShowPicker = [](PrintPickerDialog& picker, QWidget* owner) { return picker.ShowModal(owner); };
    if (!m_services.ShowHourPicker)
        m_services.ShowHourPicker = [](PrintHourPickerDialog& picker, QWidget* owner) {
            return picker.ShowModal(owner);
        };
    if (!m_services.OpenFile)
        m_services.OpenFile = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    // Comes first, since the steps below work on the controls it creates.
    buildWindow();
    clsRegistry::Program().LoadColumnWidths(this, QStringLiteral("PrintItemInfo"), lvwPrintItem->header());

    // The remembered selection: the print flags of every room and system.
    ProjectModel& model = ProjectModel::Current();
    // The flags are kept by ID, so rangeChanged can find them whatever the order of the rooms or
    // systems.
    if (model.Rooms)
        for (const auto& room : model.Rooms->ItemEnum())
            mSavedRooms[room->ID()] = room->PrintSelect();
    // ItemByIndex counts from 1 to Count.
    if (model.SeriesSets)
        for (std::int32_t i = 1; i <= model.SeriesSets->Count(); ++i) {
            const auto system = model.SeriesSets->ItemByIndex(i);
            mSavedSeriesSets[system->ID()] = system->PrintSelected();
        }

    modHelp::SetHelpContext(this, 70);
    tabPage->setCurrentIndex(0);
    // The first tab is already current, so setCurrentIndex(0) emits nothing; the direct call is
    // what hides the second page.
    tabPage_Click();
    FillPrinterList();
    LoadPrintSettings();
    UpdateOutputButtons();
}

frm印刷::~frm印刷()
{
    // Destroying the window hides it, which takes the focus out of a date
    // or margin box; no check of a box runs then.
    modUtilityForm::DetachControls(this);
    // The margin boxes judge inside their own event handlers, not through signals, so they have to
    // be stopped one by one.
    for (QSpinBox* box : txtMargin)
        margin(box)->StopJudging();
}

// Creates both pages, the printer group above them and the bottom row, and connects the signals
// last. The starting values come later, from FillPrinterList and LoadPrintSettings, whose changes
// then run through these connections.
void frm印刷::buildWindow()
{
    tabPage = new QTabBar(this);
    tabPage->addTab(QStringLiteral("出力項目"));
    tabPage->addTab(QStringLiteral("オプション"));
    tabPage->setDrawBase(false);
    auto* tabArea = new QFrame(this);
    tabArea->setFrameShape(QFrame::StyledPanel);

    // プリンタ, shown under both tabs.
    auto* fraPrint = new QGroupBox(QStringLiteral("プリンタ"), tabArea);
    cboPrinter = new QComboBox(fraPrint);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    cboPrinter->setMinimumWidth(305);
    auto* printerRow = new QHBoxLayout(fraPrint);
    printerRow->addWidget(new QLabel(QStringLiteral("プリンタ名:"), fraPrint));
    printerRow->addWidget(cboPrinter, 1);

    // 出力項目
    fraPage[0] = new QFrame(tabArea);
    auto* items = new QGroupBox(QStringLiteral("出力項目"), fraPage[0]);
    lvwPrintItem = new QTreeWidget(items);
    lvwPrintItem->setObjectName(QStringLiteral("lvwPrintItem"));
    lvwPrintItem->setHeaderLabels({QStringLiteral("印刷項目")});
    lvwPrintItem->setRootIsDecorated(false);
    // The dialog filters the list's events itself, for Ctrl+A and Enter.
    lvwPrintItem->installEventFilter(this);
    cmdPrintItemAllSelect = new QPushButton(QStringLiteral("すべて選択"), items);
    cmdPrintItemAllDeSelect = new QPushButton(QStringLiteral("すべて解除"), items);
    chkDocumentNamePrint = new QCheckBox(QStringLiteral("各ページに件名を印刷する"), items);
    auto* itemLayout = new QVBoxLayout(items);
    itemLayout->addWidget(lvwPrintItem, 1);
    auto* itemButtons = new QHBoxLayout;
    itemButtons->addWidget(cmdPrintItemAllSelect);
    itemButtons->addWidget(cmdPrintItemAllDeSelect);
    itemButtons->addStretch(1);
    itemButtons->addWidget(chkDocumentNamePrint);
    itemLayout->addLayout(itemButtons);
    auto* page0 = new QVBoxLayout(fraPage[0]);
    page0->setContentsMargins(0, 0, 0, 0);
    page0->addWidget(items);

    // オプション
    fraPage[1] = new QFrame(tabArea);
    auto* range = new QGroupBox(QStringLiteral("出力範囲"), fraPage[1]);
    auto* rangeGrid = new QGridLayout(range);
    lblPrintRoomCount = new QLabel(range);
    lblPrintSeriesCount = new QLabel(range);
    for (QLabel* l : {lblPrintRoomCount, lblPrintSeriesCount}) {
        l->setMinimumWidth(60);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::StyledPanel);
        l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // The room and system buttons share one parent; without two groups Qt would allow only one
    // checked button among the four.
    auto* roomGroup = new QButtonGroup(range);
    auto* seriesGroup = new QButtonGroup(range);
    auto* roomOptions = new QVBoxLayout;
    auto* seriesOptions = new QVBoxLayout;
    for (int i = 0; i < 2; ++i) {
        const QString text = i == 0 ? QStringLiteral("すべて") : QStringLiteral("指定");
        optPrintRoomSelect[i] = new QRadioButton(text, range);
        optPrintSeriesSelect[i] = new QRadioButton(text, range);
        roomGroup->addButton(optPrintRoomSelect[i], i);
        seriesGroup->addButton(optPrintSeriesSelect[i], i);
        roomOptions->addWidget(optPrintRoomSelect[i]);
        seriesOptions->addWidget(optPrintSeriesSelect[i]);
    }
    cmdPrintRoomSelect = new QPushButton(QStringLiteral("室指定..."), range);
    cmdPrintSeriesSelect = new QPushButton(QStringLiteral("系統指定..."), range);
    rangeGrid->addWidget(new QLabel(QStringLiteral("室:"), range), 0, 0);
    rangeGrid->addWidget(lblPrintRoomCount, 0, 1);
    rangeGrid->addLayout(roomOptions, 0, 2);
    rangeGrid->addWidget(cmdPrintRoomSelect, 0, 3);
    rangeGrid->addWidget(new QLabel(QStringLiteral("系統:"), range), 1, 0);
    rangeGrid->addWidget(lblPrintSeriesCount, 1, 1);
    rangeGrid->addLayout(seriesOptions, 1, 2);
    rangeGrid->addWidget(cmdPrintSeriesSelect, 1, 3);
    rangeGrid->addWidget(new QLabel(QStringLiteral("※上記の指定に影響がない帳票があります。"), range), 2, 0, 1, 4);
    rangeGrid->setColumnStretch(4, 1);

    auto* hours = new QGroupBox(QStringLiteral("出力時刻"), fraPage[1]);
    auto* hourGrid = new QGridLayout(hours);
    cmdPrintTimeCool = new QPushButton(QStringLiteral("時刻指定..."), hours);
    cmdPrintTimeHeat = new QPushButton(QStringLiteral("時刻指定..."), hours);
    for (int i = 0; i < 2; ++i) {
        lblPrintTime[i] = new QLabel(hours);
        lblPrintTime[i]->setFrameShape(QFrame::StyledPanel);
        lblPrintTime[i]->setMinimumWidth(150);
        hourGrid->addWidget(new QLabel(i == 0 ? QStringLiteral("冷房:") : QStringLiteral("暖房:"), hours), i, 0);
        hourGrid->addWidget(lblPrintTime[i], i, 1);
        hourGrid->addWidget(i == 0 ? cmdPrintTimeCool : cmdPrintTimeHeat, i, 2);
    }
    hourGrid->setColumnStretch(1, 1);

    QFont fixed(QStringLiteral("ＭＳ ゴシック"));
    fixed.setStyleHint(QFont::Monospace);
    auto* date = new QGroupBox(QStringLiteral("表紙 出力日付"), fraPage[1]);
    auto* dateLayout = new QVBoxLayout(date);
    cboDateClass = new QComboBox(date);
    cboDateClass->setObjectName(QStringLiteral("cboDateClass"));
    dateLayout->addWidget(cboDateClass);
    auto* dateRow = new QHBoxLayout;
    const char* units[] = {"年", "月", "日"};
    for (int i = 0; i < 3; ++i) {
        txtDate[i] = new QLineEdit(date);
        txtDate[i]->setFont(fixed);
        txtDate[i]->setAlignment(Qt::AlignRight);
        // Sized for the digits the box takes, four for the year and two for month and day, plus 14
        // pixels. With digits 8 pixels wide that gives 46 and 30.
        txtDate[i]->setFixedWidth(QFontMetrics(fixed).horizontalAdvance(u'0') * (i == 0 ? 4 : 2) + 14);
        txtDate[i]->installEventFilter(this);
        dateRow->addWidget(txtDate[i]);
        dateRow->addWidget(new QLabel(QString::fromUtf8(units[i]), date));
    }
    dateRow->addStretch(1);
    dateLayout->addLayout(dateRow);
    dateLayout->addStretch(1);

    auto* margins = new QGroupBox(QStringLiteral("余白[mm]"), fraPage[1]);
    auto* marginGrid = new QGridLayout(margins);
    const char* marginLabels[] = {"上:", "下:", "左:", "右:", "ヘッダー:", "フッター:"};
    // The index order top, bottom, left, right, header, footer is also that of PrintSettings'
    // Margins; loading and saving copy by index, so a new order here would exchange stored
    // margins.
    for (int i = 0; i < 6; ++i) {
        // Must be a MarginBox, since margin() casts these pointers back without a check.
        txtMargin[i] = new MarginBox(margins);
        txtMargin[i]->setFont(fixed);
        txtMargin[i]->setFixedWidth(QFontMetrics(fixed).horizontalAdvance(u'0') * 2 + 40);
        txtMargin[i]->installEventFilter(this);
    }
    // Puts the label in the given column and its box in the next one.
    auto place = [&](int i, int row, int column) {
        marginGrid->addWidget(new QLabel(QString::fromUtf8(marginLabels[i]), margins), row, column,
                              Qt::AlignRight);
        marginGrid->addWidget(txtMargin[i], row, column + 1);
    };
    // The four page margins form a cross: top in row 0, left and right in row 1, bottom in row 2.
    // Header and footer stand to the right of it, with labels in column 4 and boxes in column 5.
    place(0, 0, 1);
    place(2, 1, 0);
    place(3, 1, 2);
    place(1, 2, 1);
    place(4, 0, 4);
    place(5, 2, 4);
    marginGrid->setColumnStretch(6, 1);
    marginGrid->setColumnMinimumWidth(4, 20);

    auto* page1 = new QGridLayout(fraPage[1]);
    page1->setContentsMargins(0, 0, 0, 0);
    page1->addWidget(range, 0, 0);
    page1->addWidget(hours, 1, 0);
    page1->addWidget(date, 0, 1);
    page1->addWidget(margins, 1, 1);
    page1->setColumnStretch(0, 1);
    page1->setColumnStretch(1, 1);
    page1->setRowStretch(2, 1);

    // The two pages lie in one place; the hidden one keeps its size there,
    // so that the dialog does not change its size with the tab.
    auto* areaLayout = new QGridLayout(tabArea);
    areaLayout->addWidget(fraPrint, 0, 0);
    for (QFrame* page : fraPage) {
        QSizePolicy policy = page->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        page->setSizePolicy(policy);
        areaLayout->addWidget(page, 1, 0);
    }
    areaLayout->setRowStretch(1, 1);

    cmdPreview = new QPushButton(QStringLiteral("印刷プレビュー"), this);
    cmdPrintAndExcelOut = new QPushButton(QStringLiteral("Excel出力＋印刷..."), this);
    cmdExcelOut = new QPushButton(QStringLiteral("Excel出力..."), this);
    cmdPrint = new QPushButton(QStringLiteral("印刷"), this);
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    // The buttons of the bottom row are as wide as the widest caption needs
    // with room on both sides, and at least as designed (1335 twips).
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    // 1335 twips are 89 pixels at 96 dpi, where a pixel is 15 twips. A caption 100 pixels wide
    // raises the width of all five buttons to 124.
    int buttonWidth = 89;
    for (QPushButton* b : {cmdPreview, cmdPrintAndExcelOut, cmdExcelOut, cmdPrint, cmdClose})
        buttonWidth = std::max(buttonWidth, b->fontMetrics().horizontalAdvance(b->text()) + 24);
    for (QPushButton* b : {cmdPreview, cmdPrintAndExcelOut, cmdExcelOut, cmdPrint, cmdClose}) {
        b->setMinimumWidth(buttonWidth);
        bottom->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(tabPage);
    layout->addWidget(tabArea, 1);
    layout->addSpacing(8);
    layout->addLayout(bottom);
    resize(660, 540);

    // Has to follow the creation of all buttons, since findChildren sees only those that exist.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    // The dialog also watches itself: a key that a child does not handle is passed up to the
    // dialog and meets the Enter handling there.
    installEventFilter(this);
    new TabSwitchKeys(this, tabPage);

    connect(tabPage, &QTabBar::currentChanged, this, [this] { tabPage_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(cmdPrintItemAllSelect, &QPushButton::clicked, this, [this] {
        // m_list holds the ticks and the tree only displays them, so a change goes to m_list first
        // and showItems then copies it to the rows.
        m_list.TickAll();
        showItems();
        UpdateOutputButtons();
    });
    connect(cmdPrintItemAllDeSelect, &QPushButton::clicked, this, [this] {
        m_list.ClearAll();
        showItems();
        UpdateOutputButtons();
    });
    connect(cmdPrintRoomSelect, &QPushButton::clicked, this, [this] { cmdPrintRoomSelect_Click(); });
    connect(cmdPrintSeriesSelect, &QPushButton::clicked, this, [this] { cmdPrintSeriesSelect_Click(); });
    connect(cmdPrintTimeCool, &QPushButton::clicked, this, [this] { cmdPrintTimeCool_Click(); });
    connect(cmdPrintTimeHeat, &QPushButton::clicked, this, [this] { cmdPrintTimeHeat_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdExcelOut, &QPushButton::clicked, this, [this] { cmdExcelOut_Click(); });
    connect(cmdPrintAndExcelOut, &QPushButton::clicked, this, [this] { cmdPrintAndExcelOut_Click(); });
    connect(cmdPreview, &QPushButton::clicked, this, [this] { cmdPreview_Click(); });
    // activated comes only from a choice by the user, so filling the box in FillPrinterList does
    // not change the current printer.
    connect(cboPrinter, &QComboBox::activated, this, [this] { ApplySelectedPrinter(); });
    connect(cboDateClass, &QComboBox::currentIndexChanged, this, [this] { cboDateClass_Click(); });
    // Acting on the button that comes on limits rangeChanged to one run per switch. A second run
    // under "すべて" would save the flags it had just set to true over the remembered ones.
    connect(roomGroup, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            rangeChanged(true);
    });
    connect(seriesGroup, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            rangeChanged(false);
    });
    for (int i = 0; i < 3; ++i) {
        connect(txtDate[i], &QLineEdit::editingFinished, this, [this, i] { txtDate_Validate(i); });
        // A text the program puts into the box is the one a refused entry
        // gives back.
        connect(txtDate[i], &QLineEdit::textChanged, this, [this, i] {
            if (!txtDate[i]->isModified())
                mDateKept[std::size_t(i)] = txtDate[i]->text();
        });
    }

    // A change of a check box: a greyed kind keeps no tick; the click that
    // follows belongs to the check box and is ignored.
    connect(lvwPrintItem, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        // showItems and LoadPrintSettings change rows themselves; those changes are not the
        // user's.
        if (mFilling)
            return;
        const int kind = item->data(0, Qt::UserRole).toInt();
        // The tick is offered to m_list and the rows are then rewritten from it, so the display
        // follows what the list accepted.
        m_list.SetTicked(kind, item->checkState(0) == Qt::Checked);
        mItemCheckHandled = true;
        showItems();
        lvwPrintItem->setCurrentItem(item);
        UpdateOutputButtons();
        // A change by the keyboard has no click after it.
        QTimer::singleShot(0, this, [this] { mItemCheckHandled = false; });
    });
    connect(lvwPrintItem, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        // The check box has already made the change; toggling again would undo it.
        if (mItemCheckHandled) {
            mItemCheckHandled = false;
            return;
        }
        if (!item || item != lvwPrintItem->currentItem())
            return;
        const int kind = item->data(0, Qt::UserRole).toInt();
        if (m_list.ItemOf(kind).Greyed)
            return;
        // A click on the text toggles through m_list. The itemChanged caused by showItems is
        // ignored under mFilling, so mItemCheckHandled stays false and the next click counts.
        m_list.SetTicked(kind, !m_list.ItemOf(kind).Ticked);
        showItems();
        UpdateOutputButtons();
    });
}

// Handles the keys and focus of the dialog itself, the list, the date boxes and the margin boxes.
// Returning true ends the event; other events go on to QDialog.
bool frm印刷::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(Event);
        if (Watched == lvwPrintItem && key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            if (cmdPrintItemAllSelect->isEnabled())
                cmdPrintItemAllSelect->click();
            // Consumed even when the button is disabled, so that the tree's own select-all does
            // not run.
            return true;
        }
        // Enter presses a focused button; elsewhere it moves on like Tab,
        // Shift+Enter back. (No button is a default one, so that Enter in a
        // box never prints.)
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Asks for the focused widget, not for Watched, because the key may have come up to
            // the dialog from a button.
            if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
                if (button->isEnabled() && button->isVisible())
                    button->click();
                // Consumed for a disabled or hidden button as well, so that Enter does not reach
                // QDialog.
                return true;
            }
            // The box loses the focus by this move, and that is what has its text judged:
            // editingFinished for a date, focusOutEvent for a margin.
            focusNextPrevChild(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    } else if (Event->type() == QEvent::FocusIn) {
        // Deferred until the event loop runs again, because a mouse press that brought the focus
        // would otherwise clear the selection.
        if (auto* edit = qobject_cast<QLineEdit*>(Watched))
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        else if (auto* box = qobject_cast<QSpinBox*>(Watched))
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return QDialog::eventFilter(Watched, Event);
}

// Shows the dialog until it is closed for good and then stores its settings through Unload. How it
// was closed makes no difference: the result of exec is not used.
void frm印刷::ShowModal()
{
    QWidget* owner = ownerWindow(nullptr);
    // The flags are passed along because setParent without them would turn the dialog into a child
    // widget embedded in the owner.
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags());
    // Centred at the size it is shown at: the layout first takes the room
    // its buttons and boxes need, which the window system would otherwise
    // give it only as it appears, off the centre.
    if (layout())
        layout()->activate();
    modUtilityForm::CenterForm(this, owner, true);
    do {
        // Cleared before each showing, so another round takes place only if mShowAgain was set
        // while the dialog was up.
        mShowAgain = false;
        exec();
    } while (mShowAgain && !mUnloaded);
    Unload();
}

void frm印刷::Unload()
{
    if (mUnloaded)
        return;
    // Set before the work, so that a further call does not store the settings again.
    mUnloaded = true;
    mRoomPicker.reset();
    mSeriesPicker.reset();
    // Reads the values out of the controls, so it has to run while they still exist.
    SavePrintSettings();
    clsRegistry::Program().SaveColumnWidths(this, QStringLiteral("PrintItemInfo"), lvwPrintItem->header());
}

// The row of a report kind, or nullptr outside the list. Kinds count from 1 and rows from 0, so
// kind 1 is row 0; this holds because LoadPrintSettings adds the rows in kind order.
QTreeWidgetItem* frm印刷::ReportItem(int Kind) const
{
    return Kind >= 1 && Kind <= lvwPrintItem->topLevelItemCount() ? lvwPrintItem->topLevelItem(Kind - 1) : nullptr;
}

void frm印刷::tabPage_Click()
{
    // Hiding the options page also sends hideEvent to its margin boxes, which judge a half-typed
    // margin before the other tab appears.
    for (int i = 0; i < 2; ++i)
        fraPage[i]->setVisible(i == tabPage->currentIndex());
}

// The system's printers, then the PDF printer: the list is never empty.
void frm印刷::FillPrinterList()
{
    cboPrinter->clear();
    const QStringList names = PrinterChoice::Listed(m_services.Printers);
    const QIcon icon = sharedIcon(QStringLiteral("Printer"));
    for (const QString& name : names)
        cboPrinter->addItem(icon, name);
    // A current printer that is not in the list gives -1, and the box then shows no selection.
    cboPrinter->setCurrentIndex(names.indexOf(PrinterChoice::Current(m_services.Printers)));
    cboPrinter->setEnabled(true);
}

void frm印刷::ApplySelectedPrinter()
{
    // The printers are listed afresh, so a name that has disappeared since the box was filled is
    // not made current. The match is exact in upper and lower case.
    if (PrinterChoice::Listed(m_services.Printers).contains(cboPrinter->currentText(), Qt::CaseSensitive))
        PrinterChoice::SetCurrent(cboPrinter->currentText());
}

// Goes by the printer that is current, not by the text in the box.
bool frm印刷::printsToPdf() const
{
    return PrinterChoice::Current(m_services.Printers) == BookPrinters::PdfPrinterName();
}

// Copies the state of m_list to the rows. Both setCheckState and setFlags emit itemChanged, so
// mFilling is held meanwhile to keep the handler from writing back into m_list.
void frm印刷::showItems()
{
    mFilling = true;
    for (int kind = 1; kind <= PrintReportList::KindCount; ++kind) {
        QTreeWidgetItem* item = ReportItem(kind);
        if (!item)
            continue;
        const PrintReportList::Item& state = m_list.ItemOf(kind);
        item->setCheckState(0, state.Ticked ? Qt::Checked : Qt::Unchecked);
        Qt::ItemFlags flags = item->flags() | Qt::ItemIsUserCheckable;
        // Greyed means without ItemIsEnabled; the other flags of the row stay. The flag is set
        // again explicitly so that a kind that becomes available can be used.
        item->setFlags(state.Greyed ? flags & ~Qt::ItemIsEnabled : flags | Qt::ItemIsEnabled);
    }
    mFilling = false;
}

// Fills the list and the options in dependent order: rows before the ticks, the range before the
// counts, and the kind of date before the stored date texts.
void frm印刷::LoadPrintSettings()
{
    mItemCheckHandled = false;
    mFilling = true;
    lvwPrintItem->clear();
    const QIcon icon = sharedIcon(QStringLiteral("PrintPage"));
    for (int kind = 1; kind <= PrintReportList::KindCount; ++kind) {
        auto* item = new QTreeWidgetItem(lvwPrintItem, {PrintReportList::Captions()[std::size_t(kind - 1)]});
        // The click and change handlers read the kind from here and not from the row number.
        item->setData(0, Qt::UserRole, kind);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setIcon(0, icon);
    }
    mFilling = false;
    // The dialog opens with no report ticked; the availability is worked out after that.
    m_list.ClearAll();
    UpdatePrintItemAvailability();

    // "すべて" for rooms and systems; its handling runs once either way.
    for (bool rooms : {true, false}) {
        QRadioButton* all = (rooms ? optPrintRoomSelect : optPrintSeriesSelect)[0];
        // setChecked(true) on a button already checked emits no signal, so the handler is called
        // directly in that case; otherwise the toggle calls it.
        if (all->isChecked())
            rangeChanged(rooms);
        else
            all->setChecked(true);
    }

    // The first item added to an empty combo box becomes current, which would run
    // cboDateClass_Click before the list is complete.
    cboDateClass->blockSignals(true);
    cboDateClass->clear();
    cboDateClass->addItem(QStringLiteral("システム日付"), 0);
    cboDateClass->addItem(QStringLiteral("手入力"), 1);
    cboDateClass->addItem(QStringLiteral("印刷しない"), 2);
    cboDateClass->blockSignals(false);
    // After the blocked filling the position is already 0, and setting 0 alone would emit nothing.
    // Passing through -1 makes it a change, so the boxes receive today's date.
    cboDateClass->setCurrentIndex(-1);
    cboDateClass->setCurrentIndex(0);

    // Without a document the default settings of PrintSettings are used.
    PrintSettings settings;
    if (clsDataDocument::Current()) {
        clsDocumentGeneral general;
        settings = PrintSettings::Load(general);
    }
    // Keeps the hour texts in their stored form; the labels show a formatted version, and saving
    // takes the text from here.
    mPrintTimeTag = {settings.CoolingHours, settings.HeatingHours};
    lblPrintTime[0]->setText(FileOutputPlan::PrintTimeText(mPrintTimeTag[0], true));
    lblPrintTime[1]->setText(FileOutputPlan::PrintTimeText(mPrintTimeTag[1], mPrintTimeTag[1].trimmed().isEmpty()));

    // The stored kind serves as position, which works because the items 0, 1 and 2 were added in
    // that order.
    cboDateClass->setCurrentIndex(settings.DateKind); // -1: none selected
    // Called directly because a stored kind of 0 leaves the position unchanged and gives no
    // signal.
    cboDateClass_Click();
    // The stored date is shown only for "手入力". Under the system date the boxes keep today's date,
    // under "印刷しない" they stay empty.
    if (cboDateClass->currentIndex() == 1) {
        txtDate[0]->setText(settings.Year);
        txtDate[1]->setText(settings.Month);
        txtDate[2]->setText(settings.Day);
    }
    for (int i = 0; i < 6; ++i)
        margin(txtMargin[i])->SetText(settings.Margins[std::size_t(i)]);
    chkDocumentNamePrint->setChecked(settings.ProjectNameOnPages);

    clsRegistry& registry = clsRegistry::Program();
    // The export folder falls back in steps: the user's own setting, then the folder from the
    // machine-wide setup key, then the personal documents folder.
    const QString setupFolder = registry.RegGetString(HKEY_LOCAL_MACHINE, clsRegistry::SetupKeyName(),
                                                      QStringLiteral("DocumentFolder"),
                                                      clsRegistry::GetSpecialFolder(CSIDL_PERSONAL));
    mExportFolder = clsRegistry::AddPathSeparator(registry.RegGetString(
        HKEY_CURRENT_USER, clsRegistry::MainKeyName(), QStringLiteral("ExportFolder"), setupFolder));
}

// Takes the values from the controls and writes them to the document, and the export folder to the
// registry. Without a document neither is written.
void frm印刷::SavePrintSettings()
{
    if (!clsDataDocument::Current())
        return;
    // A text still being typed is judged as if the box were left.
    for (int i = 0; i < 3; ++i)
        if (txtDate[std::size_t(i)]->isModified())
            txtDate_Validate(i);
    for (QSpinBox* box : txtMargin)
        margin(box)->Commit();
    PrintSettings s;
    // A combo box without a selection is stored as 0, the system date.
    s.DateKind = cboDateClass->currentIndex() < 0 ? 0 : cboDateClass->currentData().toInt();
    s.Year = txtDate[0]->text();
    s.Month = txtDate[1]->text();
    s.Day = txtDate[2]->text();
    for (int i = 0; i < 6; ++i)
        s.Margins[std::size_t(i)] = margin(txtMargin[i])->Text();
    s.ProjectNameOnPages = chkDocumentNamePrint->isChecked();
    s.CoolingHours = mPrintTimeTag[0];
    s.HeatingHours = mPrintTimeTag[1];
    clsDocumentGeneral general;
    s.Save(general);
    clsRegistry::Program().RegSetString(HKEY_CURRENT_USER, clsRegistry::MainKeyName(), QStringLiteral("ExportFolder"),
                                        mExportFolder);
}

// Adjusts the date boxes to the position: 0 writes today's date, 2 empties them, 1 leaves the
// texts, so that manual entry starts from what was shown. At -1 the texts stay too, but the boxes
// are disabled.
void frm印刷::cboDateClass_Click()
{
    const int position = cboDateClass->currentIndex();
    if (position == 0) {
        const QDate today = QDate::currentDate();
        // Year with four digits, month and day with two, so the fifth of the month shows as "05".
        txtDate[0]->setText(today.toString(QStringLiteral("yyyy")));
        txtDate[1]->setText(today.toString(QStringLiteral("MM")));
        txtDate[2]->setText(today.toString(QStringLiteral("dd")));
    } else if (position == 2) {
        for (QLineEdit* box : txtDate)
            box->clear();
    }
    const bool entered = position == 1;
    // The three boxes are switched together, so the first one speaks for all, and nothing is done
    // when the state is already right.
    if (txtDate[0]->isEnabled() != entered)
        for (QLineEdit* box : txtDate)
            modUtilityControl::SetControlEnabled(box, entered);
}

// Judges a date box when editing ends: first as a number, where a refusal restores the last
// accepted text, then against the limits of the year, month or day.
void frm印刷::txtDate_Validate(int Index)
{
    if (Index < 0 || Index > 2)
        return;
    QLineEdit* box = txtDate[std::size_t(Index)];
    // Disabled boxes hold text written by the program, which needs no judgement.
    if (!box->isEnabled() || mJudgingDate)
        return;
    // The refusal message takes the focus from the window, which leaves the
    // box again: judged once.
    mJudgingDate = true;
    const QString text = judgedEntry(box->text(), mDateKept[std::size_t(Index)],
                                     Index == 0 ? YearFormat : TwoDigitFormat);
    mJudgingDate = false;
    const QString checked = Index == 0   ? PrintSettings::ClampYear(text)
                            : Index == 1 ? PrintSettings::ClampMonth(text)
                                         : PrintSettings::ClampDay(text);
    // Written only when it differs, so an accepted entry such as "05" is left untouched in the
    // box.
    if (checked != box->text())
        box->setText(checked);
    // Marks the text as judged; SavePrintSettings judges again only those boxes that are still
    // modified.
    box->setModified(false);
    // The text to return to after the next refusal. An entry accepted as typed causes no
    // textChanged here, so it is recorded directly.
    mDateKept[std::size_t(Index)] = checked;
}

// The four output buttons and "すべて解除" share one condition of m_list; "すべて選択" has its own.
void frm印刷::UpdateOutputButtons()
{
    cmdPrintItemAllSelect->setEnabled(m_list.AllSelectEnabled());
    const bool any = m_list.OutputEnabled();
    cmdPrintItemAllDeSelect->setEnabled(any);
    cmdExcelOut->setEnabled(any);
    cmdPreview->setEnabled(any);
    cmdPrint->setEnabled(any);
    cmdPrintAndExcelOut->setEnabled(any);
}

// Works out from the model which reports can be produced and passes the result to m_list. The rows
// and then the buttons follow, since both are read from that list.
void frm印刷::UpdatePrintItemAvailability()
{
    ProjectModel& model = ProjectModel::Current();
    const PrintReportList::Facts facts = PrintReportList::ReadFacts(
        model.Rooms.get(), model.Walls.get(), clsDataDocument::Current(), model.IndoorHeatSchedules.get());
    m_list.ApplyAvailability(PrintReportList::Availability(facts));
    showItems();
    UpdateOutputButtons();
}

// Switches rooms or systems between "すべて" and "指定". With three rooms flagged yes, no, yes, "すべて"
// saves these flags, sets all to true and shows "3/3"; "指定" brings them back and shows "2/3".
void frm印刷::rangeChanged(bool Rooms)
{
    ProjectModel& model = ProjectModel::Current();
    const bool all = (Rooms ? optPrintRoomSelect : optPrintSeriesSelect)[0]->isChecked();
    int selected = 0;
    int total = 0;
    if (Rooms && model.Rooms) {
        total = model.Rooms->Count();
        for (const auto& room : model.Rooms->ItemEnum()) {
            if (all) {
                // Saved before it is overwritten. This also picks up what a picker has changed
                // since, because pickerClosed writes to the model and not to the saved flags.
                mSavedRooms[room->ID()] = room->PrintSelect();
                room->SetPrintSelect(true);
            } else {
                // A room without a saved flag keeps the one it has.
                const auto it = mSavedRooms.find(room->ID());
                if (it != mSavedRooms.end())
                    room->SetPrintSelect(it->second);
            }
            selected += room->PrintSelect() ? 1 : 0;
        }
    } else if (!Rooms && model.SeriesSets) {
        total = model.SeriesSets->Count();
        for (std::int32_t i = 1; i <= total; ++i) {
            const auto system = model.SeriesSets->ItemByIndex(i);
            if (all) {
                mSavedSeriesSets[system->ID()] = system->PrintSelected();
                system->SetPrintSelected(true);
            } else {
                const auto it = mSavedSeriesSets.find(system->ID());
                if (it != mSavedSeriesSets.end())
                    system->SetPrintSelected(it->second);
            }
            selected += system->PrintSelected() ? 1 : 0;
        }
    }
    (Rooms ? lblPrintRoomCount : lblPrintSeriesCount)->setText(QStringLiteral("%1/%2").arg(selected).arg(total));
    (Rooms ? cmdPrintRoomSelect : cmdPrintSeriesSelect)->setEnabled(!all);
    // The flags have just changed and the model's rooms feed the availability, so it is worked out
    // again.
    UpdatePrintItemAvailability();
}

void frm印刷::cmdPrintRoomSelect_Click()
{
    ProjectModel& model = ProjectModel::Current();
    // Built once and kept until Unload; its ticks, however, are renewed at each opening.
    if (!mRoomPicker)
        mRoomPicker = std::make_unique<frm印刷室指定>(ownerWindow(this), model.Rooms.get());
    modUtilityForm::CenterForm(mRoomPicker.get(), this, true);
    // The ticks are taken from the model's flags each time, so ticks left behind by a cancelled
    // picker do not come back.
    if (model.Rooms)
        for (const auto& room : model.Rooms->ItemEnum())
            mRoomPicker->SetTicked(room->ID(), room->PrintSelect());
    const bool ok = m_services.ShowPicker(*mRoomPicker, ownerWindow(this));
    pickerClosed(true, ok);
}

void frm印刷::cmdPrintSeriesSelect_Click()
{
    ProjectModel& model = ProjectModel::Current();
    if (!mSeriesPicker)
        mSeriesPicker = std::make_unique<frm印刷系統指定>(ownerWindow(this), model.SeriesSets.get());
    modUtilityForm::CenterForm(mSeriesPicker.get(), this, true);
    // As with the rooms, the picker starts from the flags in force, read by the 1-based index.
    if (model.SeriesSets)
        for (std::int32_t i = 1; i <= model.SeriesSets->Count(); ++i) {
            const auto system = model.SeriesSets->ItemByIndex(i);
            mSeriesPicker->SetTicked(system->ID(), system->PrintSelected());
        }
    const bool ok = m_services.ShowPicker(*mSeriesPicker, ownerWindow(this));
    pickerClosed(false, ok);
}

// Finishes either picker. Only an OK copies the ticks to the print flags and rewrites the count; a
// cancel leaves both alone.
void frm印刷::pickerClosed(bool Rooms, bool OK)
{
    ProjectModel& model = ProjectModel::Current();
    if (OK) {
        int selected = 0;
        int total = 0;
        if (Rooms && model.Rooms) {
            total = model.Rooms->Count();
            for (const auto& room : model.Rooms->ItemEnum()) {
                room->SetPrintSelect(mRoomPicker->IsTicked(room->ID()));
                // Counted from the flag just set, so the label states what the model now holds.
                selected += room->PrintSelect() ? 1 : 0;
            }
        } else if (!Rooms && model.SeriesSets) {
            total = model.SeriesSets->Count();
            for (std::int32_t i = 1; i <= total; ++i) {
                const auto system = model.SeriesSets->ItemByIndex(i);
                system->SetPrintSelected(mSeriesPicker->IsTicked(system->ID()));
                selected += system->PrintSelected() ? 1 : 0;
            }
        }
        (Rooms ? lblPrintRoomCount : lblPrintSeriesCount)->setText(QStringLiteral("%1/%2").arg(selected).arg(total));
    }
    UpdatePrintItemAvailability();
}

// Lets the user choose up to four cooling hours, or none, from those in general item 201. The
// choice goes into mPrintTimeTag and reaches the document only when SavePrintSettings runs.
void frm印刷::cmdPrintTimeCool_Click()
{
    frm印刷時刻の選択_冷房 picker(ownerWindow(this));
    QString calcHours;
    if (clsDataDocument::Current()) {
        clsDocumentGeneral general;
        calcHours = general.ValueText(201);
    }
    // First the hours on offer, then the earlier choice among them. Without a document the offer
    // is made from an empty text.
    picker.FillTimeList(calcHours);
    picker.SetTimeList(mPrintTimeTag[0]);
    picker.SetMinSelectCount(0);
    picker.SetMaxSelectCount(4);
    picker.SetMessage(QStringLiteral("冷房での選択数は $ です。範囲内になるように選択してください。"));
    modUtilityForm::CenterForm(&picker, this, true);
    // After a cancel the earlier hours and the label stay.
    if (m_services.ShowHourPicker(picker, ownerWindow(this))) {
        mPrintTimeTag[0] = picker.TimeList();
        lblPrintTime[0]->setText(FileOutputPlan::PrintTimeText(mPrintTimeTag[0], true));
    }
}

// The heating counterpart: the hours come from general item 202 and at most one may be chosen.
void frm印刷::cmdPrintTimeHeat_Click()
{
    frm印刷時刻の選択_暖房 picker(ownerWindow(this));
    QString calcHours;
    if (clsDataDocument::Current()) {
        clsDocumentGeneral general;
        calcHours = general.ValueText(202);
    }
    picker.FillTimeList(calcHours);
    picker.SetTimeList(mPrintTimeTag[1]);
    picker.SetMinSelectCount(0);
    picker.SetMaxSelectCount(1);
    picker.SetMessage(QStringLiteral("暖房での選択数は $ です。範囲内になるように選択してください。"));
    modUtilityForm::CenterForm(&picker, this, true);
    if (m_services.ShowHourPicker(picker, ownerWindow(this))) {
        // An empty choice is allowed, since the minimum is 0; the label call below then passes
        // true for its second argument.
        mPrintTimeTag[1] = picker.TimeList();
        lblPrintTime[1]->setText(FileOutputPlan::PrintTimeText(mPrintTimeTag[1], mPrintTimeTag[1].isEmpty()));
    }
}
