// The print hour pickers as dialogs: the count warning keeps them open, and
// the heating picker's options clear and lock the list.

#include "output/frm印刷時刻の選択_冷房.h"
#include "output/frm印刷時刻の選択_暖房.h"

#include "data/clsRegistry.h"
#include "platform/ScriptedMessageBox.h"

#include <QListWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QRadioButton>

#include <gtest/gtest.h>

TEST(PrintHourPickerDialog, CoolingWarnsOutsideTheLimits)
{
    ScriptedMessageBox messages;
    frm印刷時刻の選択_冷房 picker;
    EXPECT_EQ(picker.windowTitle(), QString::fromUtf8("冷房 出力時刻指定"));
    picker.FillTimeList(QStringLiteral("8,9,10,11,12,13,14,15,16,17,18"));
    picker.SetMaxSelectCount(4);
    picker.SetMessage(QString::fromUtf8("冷房での選択数は $ です。範囲内になるように選択してください。"));
    picker.SetTimeList(QStringLiteral("9,12,14,16"));
    picker.List()->item(10)->setCheckState(Qt::Checked); // 18時, a fifth hour
    picker.cmdOk_Click();
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].prompt,
              QString::fromUtf8("冷房での選択数は 0～4 です。範囲内になるように選択してください。"));
    EXPECT_FALSE(picker.OK());
    EXPECT_EQ(picker.TimeList(), QStringLiteral("9,12,14,16,18")); // ticks stay

    picker.List()->item(1)->setCheckState(Qt::Unchecked);
    picker.cmdOk_Click();
    EXPECT_TRUE(picker.OK());
    EXPECT_EQ(picker.TimeList(), QStringLiteral("12,14,16,18"));
}

TEST(PrintHourPickerDialog, HeatingOptions)
{
    frm印刷時刻の選択_暖房 picker;
    picker.FillTimeList(QStringLiteral("6,7,8,9"));
    picker.SetTimeList(QString());
    EXPECT_TRUE(picker.optCalcTimeSelect[0]->isChecked());
    EXPECT_FALSE(picker.List()->isEnabled());

    picker.SetTimeList(QStringLiteral("8"));
    EXPECT_TRUE(picker.optCalcTimeSelect[1]->isChecked());
    EXPECT_TRUE(picker.List()->isEnabled());
    EXPECT_EQ(picker.TimeList(), QStringLiteral("8"));

    // "最大時刻" clears the tick; "時刻指定" again does not bring it back.
    picker.optCalcTimeSelect[0]->setChecked(true);
    EXPECT_EQ(picker.TimeList(), QString());
    picker.optCalcTimeSelect[1]->setChecked(true);
    EXPECT_EQ(picker.TimeList(), QString());
    EXPECT_TRUE(picker.List()->isEnabled());
}

TEST(PrintHourPickerDialog, EachPickerKeepsItsPlacement)
{
    const auto stored = [](const char* Key) {
        return clsRegistry::Program().GetFormSetting(nullptr, QStringLiteral("Window"), QString(), true,
                                                     QString::fromUtf8(Key));
    };
    {
        frm印刷時刻の選択_冷房 cooling;
        frm印刷時刻の選択_暖房 heating;
        cooling.move(60, 70);
        heating.move(90, 100);
    }
    EXPECT_TRUE(stored("印刷時刻の選択_冷房").startsWith(QStringLiteral("60,70,")));
    EXPECT_TRUE(stored("印刷時刻の選択_暖房").startsWith(QStringLiteral("90,100,")));
    frm印刷時刻の選択_冷房 cooling;
    EXPECT_EQ(cooling.pos(), QPoint(60, 70));
}

// A click on an hour's text ticks it, a click on its check box changes the
// tick once; the pickers cannot be resized.
TEST(PrintHourPickerDialog, AClickOnAnHourTogglesItsTickAndTheBorderIsFixed)
{
    frm印刷時刻の選択_冷房 picker;
    picker.FillTimeList(QStringLiteral("9,12"));
    picker.show();
    QListWidget* list = picker.List();
    QListWidgetItem* item = list->item(1);
    const QRect rect = list->visualItemRect(item);
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = rect;
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text();
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    const QPoint onText(rect.right() - 4, rect.center().y());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onText);
    EXPECT_EQ(picker.TimeList(), QStringLiteral("12"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(picker.TimeList(), QString()) << "the check box changes the tick once";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onText);
    EXPECT_EQ(picker.TimeList(), QStringLiteral("12"));

    for (QDialog* d : std::initializer_list<QDialog*>{&picker, new frm印刷時刻の選択_暖房(&picker)})
        EXPECT_EQ(d->minimumSize(), d->maximumSize()) << d->objectName().toStdString();
}
