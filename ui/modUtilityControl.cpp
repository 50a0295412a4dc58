#include "ui/modUtilityControl.h"

#include <QTextDocument>

#include "platform/widgets/SystemColors.h"
#include "platform/modUtilityForm.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSet>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>

#include <cmath>

namespace modUtilityControl {

namespace {
bool isImageCombo(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) && w->property("imageCombo").toBool();
}
} // namespace

qint32 GetItemData(const QWidget* List)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(List))
        return combo->currentIndex() < 0 ? 0 : combo->currentData(Qt::UserRole).toInt();
    if (const auto* list = qobject_cast<const QListWidget*>(List)) {
        const QListWidgetItem* item = list->currentItem();
        return item ? item->data(Qt::UserRole).toInt() : 0;
    }
    return 0;
}

int FindItemData(const QWidget* Control, qint32 ID)
{
    if (isImageCombo(Control)) {
        const auto* combo = static_cast<const QComboBox*>(Control);
        const QString key = QStringLiteral("K") + QString::number(ID);
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i, ImageComboKeyRole).toString() == key)
                return i + 1;
        return 0;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(Control)) {
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i, Qt::UserRole).toInt() == ID && combo->itemData(i, Qt::UserRole).isValid())
                return i;
        return -1;
    }
    if (const auto* list = qobject_cast<const QListWidget*>(Control)) {
        for (int i = 0; i < list->count(); ++i) {
            const QVariant d = list->item(i)->data(Qt::UserRole);
            if (d.isValid() && d.toInt() == ID)
                return i;
        }
        return -1;
    }
    return -1;
}

int FindListText(const QComboBox* Combo, const QString& Text)
{
    for (int i = 0; i < Combo->count(); ++i)
        if (Combo->itemText(i) == Text)
            return i;
    return -1;
}

void SetComboDropDownRows(QComboBox* Combo, int Rows)
{
    Combo->setMaxVisibleItems(std::max(1, Rows));
}

void SelectAllText(QWidget* Control)
{
    if (auto* e = qobject_cast<QLineEdit*>(Control))
        e->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(Control)) {
        if (c->lineEdit())
            c->lineEdit()->selectAll();
    } else if (auto* t = qobject_cast<QTextEdit*>(Control))
        t->selectAll();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(Control))
        p->selectAll();
    else if (auto* s = qobject_cast<QAbstractSpinBox*>(Control))
        s->selectAll();
}

void SetControlEnabled(QWidget* Control, bool Enabled)
{
    if (!Control)
        return;
    Control->setEnabled(Enabled);
    if (auto* bar = qobject_cast<QToolBar*>(Control)) {
        for (QAction* a : bar->actions())
            a->setEnabled(Enabled);
        return;
    }
    const bool coloured = qobject_cast<QLineEdit*>(Control) || qobject_cast<QTextEdit*>(Control)
        || qobject_cast<QPlainTextEdit*>(Control) || qobject_cast<QComboBox*>(Control)
        || qobject_cast<QAbstractItemView*>(Control) || qobject_cast<QLabel*>(Control);
    if (!coloured)
        return;
    QPalette pal = Control->palette();
    const QColor back = SystemColors::ToQColor(Enabled ? SystemColors::Window : SystemColors::ButtonFace);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, back);
        if (qobject_cast<QLabel*>(Control))
            pal.setColor(g, QPalette::Window, back);
    }
    Control->setPalette(pal);
}

int ListViewSelectedCount(const QAbstractItemView* ListView)
{
    const QItemSelectionModel* sel = ListView->selectionModel();
    if (!sel)
        return 0;
    QSet<QPersistentModelIndex> rows;
    for (const QModelIndex& i : sel->selectedIndexes())
        rows.insert(i.sibling(i.row(), 0));
    return int(rows.size());
}

int ScrollBarSize(int Bar)
{
    const int px = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return Bar == 1 ? modUtilityForm::PixelsToTwipsX(px) : modUtilityForm::PixelsToTwipsY(px);
}

} // namespace modUtilityControl

QString modUtilityControl::PlainToolTip(const QString& Text)
{
    return Text.isEmpty() ? QString() : Qt::convertFromPlainText(Text, Qt::WhiteSpaceNoWrap);
}
