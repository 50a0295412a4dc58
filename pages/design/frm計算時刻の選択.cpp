/*
 * Lets the user tick hours of the day and hands them back as a comma list. The ticks live twice,
 * as check boxes in the list and as hours in m_selection; SyncFromList copies list to selection
 * and SyncToList the reverse. User changes arrive through itemChanged and are copied at once,
 * while m_syncing silences that signal during changes made in bulk. OK copies once more and closes
 * only if m_selection gives no count warning. m_ok outlasts the closing so the opener can read it,
 * and is cleared at the next show.
 */
#include "pages/design/frm計算時刻の選択.h"

#include "data/clsRegistry.h"
#include "data/modUtilityMath.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/SystemColors.h"
#include "ui/clsMINMAXINFO.h"
#include "ui/modHelp.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frm計算時刻の選択::frm計算時刻の選択(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm計算時刻の選択"));
    setWindowTitle(QString());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(230, 400);

    fraCalcTimeSelect = new QGroupBox(this);
    optCalcTimeSelect[0] = new QRadioButton(QStringLiteral("24時刻"), fraCalcTimeSelect);
    optCalcTimeSelect[1] = new QRadioButton(QStringLiteral("時刻指定"), fraCalcTimeSelect);
    lvwList = new QListWidget(fraCalcTimeSelect);
    lvwList->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* frameLayout = new QVBoxLayout(fraCalcTimeSelect);
    auto* options = new QHBoxLayout;
    options->addWidget(optCalcTimeSelect[0]);
    options->addWidget(optCalcTimeSelect[1]);
    options->addStretch();
    frameLayout->addLayout(options);
    frameLayout->addWidget(lvwList);

    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdOk->setDefault(true);
    cmdOk->setAutoDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(fraCalcTimeSelect, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Switching options makes both buttons emit toggled, one off and one on; reacting to the "on"
    // alone runs ApplyOption once.
    connect(optCalcTimeSelect[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ApplyOption();
    });
    connect(optCalcTimeSelect[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            ApplyOption();
    });
    // A click on an hour's text toggles its box; a changed box makes its
    // item the selected one.
    connect(lvwList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (!item || m_syncing)
            return;
        const QRect box = lvwList->visualItemRect(item);
        const QPoint at = lvwList->viewport()->mapFromGlobal(QCursor::pos());
        // The check box occupies the item's left edge; clicks there are the
        // box's own.
        if (box.contains(at) && at.x() - box.left() < 20)
            return;
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(lvwList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_syncing)
            return;
        lvwList->setCurrentItem(item);
        SyncFromList();
    });

    // Load: the least tracking size, the stored placement, help context and
    // the list of the 24 hours.
    m_minMax = new clsMINMAXINFO;
    m_minMax->InitClass(this, 2 * 75 * 15 + 540, 23 * 15 + 360, -1, -1, QString());
    clsRegistry::Program().LoadWindowPosition(this, QString(), parent);
    modHelp::SetHelpContext(this, 20);
    InitializeList();
}

frm計算時刻の選択::~frm計算時刻の選択()
{
    // Runs in the destructor body because the QDialog part, and so the window's geometry, still
    // exists here.
    clsRegistry::Program().SaveWindowPosition(this);
    delete m_minMax;
}

void frm計算時刻の選択::InitializeList()
{
    m_ok = false;
    m_resetOnActivate = true;
    // The minimum is carried across Reset, which would otherwise be free to replace it.
    const std::int32_t min = m_selection.MinSelectCount();
    m_selection.Reset();
    m_selection.SetMinSelectCount(min);
    FillTimeList(QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24"));
}

void frm計算時刻の選択::FillTimeList(const QString& List)
{
    m_syncing = true;
    lvwList->clear();
    // A temporary selection parses the list, so m_selection keeps its limits and message.
    CalcTimeSelection members;
    members.SetTimeList(List);
    for (int h = 1; h <= CalcTimeSelection::HourCount; ++h) {
        if (!members.Checked(h))
            continue;
        auto* item = new QListWidgetItem(QStringLiteral("%1時").arg(h), lvwList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_syncing = false;
    SyncFromList();
}

// The hour comes from the item's text, "5時" giving 5, because rows need not match hours: a list
// filled from "8,12" has 12 in row 1. No item gives 0.
int frm計算時刻の選択::HourOf(const QListWidgetItem* Item) const
{
    return Item ? modUtilityMath::ValLongClamped(Item->text()) : 0;
}

void frm計算時刻の選択::SyncFromList()
{
    // Starting from a copy keeps the count limits and message. All hours are cleared first, so an
    // hour without a row ends unchecked.
    CalcTimeSelection checked = m_selection;
    for (int h = 1; h <= CalcTimeSelection::HourCount; ++h)
        checked.SetChecked(h, false);
    for (int i = 0; i < lvwList->count(); ++i) {
        const QListWidgetItem* item = lvwList->item(i);
        if (item->checkState() == Qt::Checked)
            checked.SetChecked(HourOf(item), true);
    }
    m_selection = checked;
}

void frm計算時刻の選択::SyncToList()
{
    // Without the flag, the first changed box would run SyncFromList and overwrite m_selection
    // with a half-updated list: for 3 and 5 on an empty list, ticking 3 would drop 5.
    m_syncing = true;
    for (int i = 0; i < lvwList->count(); ++i) {
        QListWidgetItem* item = lvwList->item(i);
        item->setCheckState(m_selection.Checked(HourOf(item)) ? Qt::Checked : Qt::Unchecked);
    }
    m_syncing = false;
}

QString frm計算時刻の選択::TimeList() const
{
    return m_selection.TimeList();
}

void frm計算時刻の選択::SetTimeList(const QString& List)
{
    m_selection.SetTimeList(List);
    SyncToList();
    // Copying back drops requested hours that have no row.
    SyncFromList();
    const bool all = lvwList->count() == CalcTimeSelection::HourCount && m_selection.AllChecked();
    optCalcTimeSelect[all ? 0 : 1]->setChecked(true);
    // setChecked emits nothing when the button is already on, so the option is applied directly as
    // well.
    ApplyOption();
}

void frm計算時刻の選択::ApplyOption()
{
    const bool all = optCalcTimeSelect[0]->isChecked();
    if (all) {
        // Ticks every row silently, then copies once. Going back to chosen hours leaves these
        // ticks in place.
        m_syncing = true;
        for (int i = 0; i < lvwList->count(); ++i)
            lvwList->item(i)->setCheckState(Qt::Checked);
        m_syncing = false;
        SyncFromList();
    }
    lvwList->setEnabled(!all);
    QPalette p = lvwList->palette();
    p.setColor(QPalette::Base, all ? palette().color(QPalette::Button) : palette().color(QPalette::Base));
    lvwList->setPalette(p);
}

void frm計算時刻の選択::cmdOk_Click()
{
    SyncFromList();
    const QString warning = m_selection.CountWarning();
    if (!warning.isEmpty()) {
        MsgBox(warning, MessageBoxService::OKOnly | MessageBoxService::Exclamation);
        return;
    }
    m_ok = true;
    // m_ok must stay readable after closing, so its clearing is left to the next show.
    m_resetOnActivate = true;
    hide();
    done(Accepted);
}

// Ticks changed before cancelling stay in m_selection, so TimeList is meaningful to the opener
// only when OK is true.
void frm計算時刻の選択::cmdCancel_Click()
{
    m_resetOnActivate = true;
    hide();
    done(Rejected);
}

void frm計算時刻の選択::reject()
{
    // Ends in done(Rejected), not reject(), so there is no recursion.
    cmdCancel_Click();
}

void frm計算時刻の選択::showEvent(QShowEvent* e)
{
    // The flag limits the clearing to the first show after construction or a closing.
    if (m_resetOnActivate) {
        m_resetOnActivate = false;
        m_ok = false;
    }
    QDialog::showEvent(e);
}

void frm計算時刻の選択::closeEvent(QCloseEvent* e)
{
    // The close box acts as Cancel; the dialog stays for its owner to read.
    if (e->spontaneous()) {
        cmdCancel_Click();
        e->ignore();
        return;
    }
    // A close() from code on a visible dialog reaches reject() through QDialog, and so cancels
    // too.
    QDialog::closeEvent(e);
}
