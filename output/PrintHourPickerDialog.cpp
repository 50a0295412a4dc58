/*
 * Shows the hours of a PrintHourList as checkable rows and carries the ticks between the two.
 * showHours rebuilds the rows from mHours, and readTicks copies the check marks back by position,
 * so both must stay in the same order. Between those calls the rows may be ahead of mHours, which
 * is why the ticks are read before they are counted or returned. With Heating, two radio buttons
 * also control the list through optionChanged.
 */
#include "output/PrintHourPickerDialog.h"

#include "data/clsRegistry.h"
#include "platform/MessageBoxService.h"
#include "ui/modHelp.h"
#include "ui/modUtilityFormWidgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

PrintHourPickerDialog::PrintHourPickerDialog(QWidget* parent, bool Heating, const QString& Name)
    : QDialog(parent)
{
    setObjectName(Name);
    setWindowTitle(Heating ? QStringLiteral("暖房 出力時刻指定") : QStringLiteral("冷房 出力時刻指定"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    modHelp::SetHelpContext(this, Heating ? 76 : 75);

    mList = new QListWidget(this);
    mList->setObjectName(QStringLiteral("lvwList"));
    mList->setViewMode(QListView::ListMode);
    mList->setFlow(QListView::TopToBottom);
    mList->setWrapping(true);
    mList->setResizeMode(QListView::Adjust);
    mOk = new QPushButton(QStringLiteral("OK"), this);
    mCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    mOk->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    if (Heating) {
        optCalcTimeSelect[0] = new QRadioButton(QStringLiteral("最大時刻"), this);
        optCalcTimeSelect[1] = new QRadioButton(QStringLiteral("時刻指定"), this);
        layout->addWidget(optCalcTimeSelect[0]);
        layout->addWidget(optCalcTimeSelect[1]);
        auto* frame = new QGroupBox(this);
        auto* inner = new QVBoxLayout(frame);
        inner->addWidget(mList);
        layout->addWidget(frame, 1);
        for (QRadioButton* o : optCalcTimeSelect)
            connect(o, &QRadioButton::toggled, this, [this](bool on) {
                // Switching options emits toggled from both buttons. Reacting only to the one
                // turned on runs optionChanged once per switch.
                if (on)
                    optionChanged();
            });
    } else {
        layout->addWidget(mList, 1);
        layout->addWidget(new QLabel(QStringLiteral("時刻は4時刻まで指定可能です"), this));
        layout->addWidget(new QLabel(QStringLiteral("※最大時刻は時刻の指定に関係なく必ず出力されます"), this));
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mOk);
    buttons->addWidget(mCancel);
    layout->addLayout(buttons);
    // A fixed border: 4755 x 3735 twips (heating), 4665 x 3615 (cooling).
    setFixedSize(Heating ? 317 : 311, Heating ? 249 : 241);

    connect(mOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(mCancel, &QPushButton::clicked, this, [this] { reject(); });
    // A change of a check box selects its item; the click that follows
    // belongs to the check box. A click elsewhere on an item toggles it.
    connect(mList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        mList->setCurrentItem(item);
        mCheckHandled = true;
        // A change by the keyboard has no click after it.
        QTimer::singleShot(0, this, [this] { mCheckHandled = false; });
    });
    connect(mList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The check box has already changed the tick for this click, so toggling here would undo
        // it.
        if (mCheckHandled) {
            mCheckHandled = false;
            return;
        }
        if (item && (item->flags() & Qt::ItemIsEnabled))
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        // The setCheckState above emits itemChanged at once, which sets the flag again. Without
        // this reset, a quick next click could be swallowed.
        mCheckHandled = false;
    });
    showHours();
    clsRegistry::Program().LoadWindowPosition(this, QString(), nullptr, true);
}

PrintHourPickerDialog::~PrintHourPickerDialog()
{
    // The list and the options go with the window, after this object: none
    // of their signals reaches the picker then.
    modUtilityForm::DetachControls(this);
    clsRegistry::Program().SaveWindowPosition(this);
}

bool PrintHourPickerDialog::ShowModal(QWidget* Owner)
{
    // Passing the current flags keeps the dialog a window of its own; setParent without them would
    // turn it into a child widget inside the owner.
    if (Owner && parentWidget() != Owner)
        setParent(Owner, windowFlags());
    // Cleared before each showing, so that a cancel does not return the OK of an earlier one.
    mOK = false;
    exec();
    return mOK;
}

void PrintHourPickerDialog::showHours()
{
    // Filling the rows would otherwise emit itemChanged, which moves the current item and sets
    // mCheckHandled although nobody clicked.
    const QSignalBlocker block(mList);
    mList->clear();
    for (const PrintHourList::Hour& h : mHours.Hours) {
        auto* item = new QListWidgetItem(PrintHourList::ItemText(h.Value), mList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(h.Ticked ? Qt::Checked : Qt::Unchecked);
    }
}

void PrintHourPickerDialog::readTicks()
{
    for (int i = 0; i < mList->count() && i < int(mHours.Hours.size()); ++i)
        mHours.Hours[std::size_t(i)].Ticked = mList->item(i)->checkState() == Qt::Checked;
}

void PrintHourPickerDialog::FillTimeList(const QString& CalcHours)
{
    mHours.Fill(CalcHours);
    showHours();
}

QString PrintHourPickerDialog::TimeList()
{
    readTicks();
    return mHours.TimeList();
}

void PrintHourPickerDialog::SetTimeList(const QString& List)
{
    mHours.SetTimeList(List);
    showHours();
    if (optCalcTimeSelect[0]) {
        const bool any = mHours.TickedCount() > 0;
        optCalcTimeSelect[any ? 1 : 0]->setChecked(true);
        // setChecked emits toggled only when the button's state changes. The direct call makes the
        // rebuilt list match the option even when that button was already checked.
        optionChanged();
    }
}

void PrintHourPickerDialog::optionChanged()
{
    if (!optCalcTimeSelect[0])
        return;
    const bool maxHour = optCalcTimeSelect[0]->isChecked();
    if (maxHour) {
        // Only the rows are cleared here; mHours keeps its old ticks until the next readTicks.
        // Signals are blocked so that the clearing does not move the current item.
        const QSignalBlocker block(mList);
        for (int i = 0; i < mList->count(); ++i)
            mList->item(i)->setCheckState(Qt::Unchecked);
    }
    mList->setEnabled(!maxHour);
    mList->setBackgroundRole(maxHour ? QPalette::Button : QPalette::Base);
}

void PrintHourPickerDialog::cmdOk_Click()
{
    // CountWarning counts the ticks in mHours, so the rows must be read first. With the default
    // limits 0 to 5, no tick passes and six ticks warn.
    readTicks();
    const QString warning = mHours.CountWarning();
    if (!warning.isEmpty()) {
        MsgBox(warning, MessageBoxService::OKOnly | MessageBoxService::Exclamation);
        return;
    }
    mOK = true;
    accept();
}
