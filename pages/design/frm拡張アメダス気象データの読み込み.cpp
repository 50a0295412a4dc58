/*
 * Lets the user pick a folder of Expanded AMeDAS data, a station and the design days for summer,
 * autumn and winter, and hands the choice back as a clsEawdLoadDataInformation. Control runs down
 * a chain: the folder fills the prefectures, these fill the stations, the station fills the day
 * types, and the day types set m_days, the dates, the chart and the OK button. Each step calls the
 * next itself, because selections made by code do not raise the activated signal. m_root is null
 * while no usable folder is open, and the steps then clear and disable their lists.
 * SetLoadDataInformation has to come before Load for an earlier choice to be preselected.
 */
#include "pages/design/frm拡張アメダス気象データの読み込み.h"

#include "calc/clsEawdLocationInformation.h"
#include "calc/clsEawdPlanWeatherData.h"
#include "calc/clsEawdRoot.h"
#include "data/clsRegistry.h"
#include "data/modUtilityMath.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/SystemColors.h"
#include "ui/modBrowseForFolder.h"
#include "ui/modHelp.h"
#include "ui/modUtilityControl.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString OptionKey = QStringLiteral("Option");
const QString FolderValue = QStringLiteral("EawdFolder");
const QString Unspecified = QStringLiteral("(指定なし)");
// Day type numbers as GetDayData takes them, in the order the lists show them. They are also the
// item data of the entries, so a selection is read back as a type, not as a position.
constexpr int SummerTypes[] = {7, 8, 9, 10};
constexpr int WinterTypes[] = {1, 2, 3, 4, 5, 6};
constexpr int AutumnType = 11;

QString dateText(const clsEawdPlanWeatherDayData& Day)
{
    return Day.DataMonth() + QStringLiteral("月") + Day.DataDay() + QStringLiteral("日");
}

// Selects the entry with that text; false when there is none.
bool selectText(QComboBox* Combo, const QString& Text)
{
    // An empty text means that nothing was remembered, as a list without a selection gives it; the
    // caller then tries its next choice.
    if (Text.isEmpty())
        return false;
    const int i = Combo->findText(Text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        Combo->setCurrentIndex(i);
    return i >= 0;
}

// Selects by the number kept with the entry, which works even where the shown text differs from
// the earlier one.
bool selectData(QComboBox* Combo, int Data)
{
    const int i = Combo->findData(Data);
    if (i >= 0)
        Combo->setCurrentIndex(i);
    return i >= 0;
}

void setListEnabled(QComboBox* Combo, bool Enabled)
{
    modUtilityControl::SetControlEnabled(Combo, Enabled);
}

} // namespace

// Builds the controls and connections only. The lists stay empty until Load opens the remembered
// folder.
frm拡張アメダス気象データの読み込み::frm拡張アメダス気象データの読み込み(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm拡張アメダス気象データの読み込み"));
    setWindowTitle(QStringLiteral("拡張アメダス気象データの読み込み"));
    auto* v = new QVBoxLayout(this);

    v->addWidget(new QLabel(QStringLiteral("拡張アメダス気象データのCD-ROMドライブまたはフォルダパス:"), this));
    auto* folder = new QHBoxLayout;
    txtFolderPath = new QLineEdit(this);
    txtFolderPath->setObjectName(QStringLiteral("txtFolderPath"));
    txtFolderPath->setReadOnly(true);
    // Shown for information: the folder is chosen with 参照..., so the box
    // takes no focus by Tab nor first, and never looks like a field to type
    // in; a click still selects its text for a copy.
    txtFolderPath->setFocusPolicy(Qt::ClickFocus);
    {
        // Only the active and inactive groups are recoloured; the disabled group keeps its own
        // look.
        QPalette pal = txtFolderPath->palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive})
            pal.setColor(g, QPalette::Base, SystemColors::ToQColor(SystemColors::ButtonFace));
        txtFolderPath->setPalette(pal);
    }
    cmdRefFolderPath = new QPushButton(QStringLiteral("参照..."), this);
    cmdRefFolderPath->setObjectName(QStringLiteral("cmdRefFolderPath"));
    folder->addWidget(txtFolderPath, 1);
    folder->addWidget(cmdRefFolderPath);
    v->addLayout(folder);

    auto* where = new QGridLayout;
    cboLocationPrefectureNames = new QComboBox(this);
    cboLocationPrefectureNames->setObjectName(QStringLiteral("cboLocationPrefectureNames"));
    cboLocationNames = new QComboBox(this);
    cboLocationNames->setObjectName(QStringLiteral("cboLocationNames"));
    cboLocationNames->setMinimumWidth(220);
    for (QComboBox* c : {cboLocationPrefectureNames, cboLocationNames})
        modUtilityControl::SetComboDropDownRows(c, 16);
    where->addWidget(new QLabel(QStringLiteral("地点の都道府県:"), this), 0, 0);
    where->addWidget(cboLocationPrefectureNames, 0, 1);
    where->addWidget(new QLabel(QStringLiteral("地名:"), this), 0, 2);
    where->addWidget(cboLocationNames, 0, 3);
    where->setColumnStretch(4, 1);
    v->addLayout(where);

    lblReadMessages = new QLabel(this);
    lblReadMessages->setObjectName(QStringLiteral("lblReadMessages"));
    lblReadMessages->setWordWrap(true);
    lblReadMessages->setTextFormat(Qt::PlainText);
    lblReadMessages->setTextInteractionFlags(Qt::TextSelectableByMouse);
    {
        QPalette pal = lblReadMessages->palette();
        pal.setColor(QPalette::WindowText, QColor(192, 0, 0));
        lblReadMessages->setPalette(pal);
    }
    lblReadMessages->hide();
    v->addWidget(lblReadMessages);

    auto* conditions = new QGroupBox(QStringLiteral("設計用温湿度読み込み条件"), this);
    auto* seasons = new QHBoxLayout(conditions);
    // Builds one season's box. The type widget is made without a parent and adopted by the box
    // here, and date is a reference to the member pointer, so the new label is stored in the
    // class. The order of the calls below is the order on screen.
    auto season = [&](const QString& title, QWidget* type, QLabel*& date) {
        auto* box = new QGroupBox(title, conditions);
        auto* g = new QGridLayout(box);
        g->addWidget(new QLabel(QStringLiteral("種類:"), box), 0, 0);
        type->setParent(box);
        g->addWidget(type, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("気象日:"), box), 1, 0);
        date = new QLabel(QStringLiteral("-"), box);
        g->addWidget(date, 1, 1);
        g->setColumnStretch(1, 1);
        seasons->addWidget(box, 1);
    };
    cboSummerDataType = new QComboBox;
    cboSummerDataType->setObjectName(QStringLiteral("cboSummerDataType"));
    lblAutumnDataType = new QLabel(QStringLiteral("-"));
    lblAutumnDataType->setObjectName(QStringLiteral("lblAutumnDataType"));
    cboWinterDataType = new QComboBox;
    cboWinterDataType->setObjectName(QStringLiteral("cboWinterDataType"));
    season(QStringLiteral("冷房 (夏期)"), cboSummerDataType, lblSummerDataDate);
    season(QStringLiteral("冷房 (秋期)"), lblAutumnDataType, lblAutumnDataDate);
    season(QStringLiteral("暖房"), cboWinterDataType, lblWinterDataDate);
    v->addWidget(conditions);
    // The day-type lists show their entries whole, also when they are filled
    // after the dialog opened (a folder chosen with 参照...): the exceedance
    // rate at their end is what one chooses by.
    for (QComboBox* c : {cboSummerDataType, cboWinterDataType}) {
        // "Jc-t基準  危険率=N/A": its ideographs count twice.
        c->setMinimumContentsLength(24);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }

    m_chart = new QChart;
    const char* const names[3] = {"冷房 (夏期)", "冷房 (秋期)", "暖房"};
    auto* axisX = new QValueAxis;
    // 24 ticks over 1 to 24 leave 23 equal gaps of one hour, so each tick falls on a whole hour.
    axisX->setRange(1, 24);
    axisX->setTickCount(24);
    axisX->setLabelFormat(QStringLiteral("%d"));
    axisX->setTitleText(QStringLiteral("時刻"));
    m_axisY = new QValueAxis;
    m_axisY->setLabelFormat(QStringLiteral("%d"));
    // A first range as wide as the values' labels get, so that the layout
    // leaves them room.
    m_axisY->setRange(-10, 40);
    // Dynamic ticks count from the anchor 0 in steps of the interval, so the lines stay on round
    // temperatures whatever range DrawTemperatureChart sets.
    m_axisY->setTickType(QValueAxis::TicksDynamic);
    m_axisY->setTickAnchor(0);
    m_axisY->setTickInterval(10);
    m_axisY->setTitleText(QStringLiteral("乾球温度 [℃]"));
    m_chart->addAxis(axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    // A series must be in the chart before its axes can be attached, and the axes were added above
    // for the same reason. The index is the season used throughout: 0 summer, 1 autumn, 2 winter.
    for (int i = 0; i < 3; ++i) {
        TemperatureSeries[i] = new QLineSeries(m_chart);
        TemperatureSeries[i]->setName(QString::fromUtf8(names[i]));
        m_chart->addSeries(TemperatureSeries[i]);
        TemperatureSeries[i]->attachAxis(axisX);
        TemperatureSeries[i]->attachAxis(m_axisY);
    }
    // The legend below the plot leaves the hours their room: every label
    // from 1 to 24 whole.
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    // The view takes ownership of the chart, so m_chart needs no deletion of its own.
    chtTemperature = new QChartView(m_chart, this);
    chtTemperature->setObjectName(QStringLiteral("chtTemperature"));
    // The chart only shows: it is no Tab stop, which would show no focus.
    chtTemperature->setFocusPolicy(Qt::NoFocus);
    // Room for the 24 hour labels side by side (a label without room is cut
    // to "..."), beside the temperature axis.
    {
        // Three digits are measured for hour labels of at most two, which leaves a gap between
        // neighbours. With "240" at 20 pixels and "-10" at 18, the width is 480 + 36 + 100 = 616,
        // above the floor of 560.
        const QFontMetrics fm(axisX->labelsFont());
        const int hour = fm.horizontalAdvance(QStringLiteral("240"));
        chtTemperature->setMinimumSize(std::max(560, 24 * hour + fm.horizontalAdvance(QStringLiteral("-10")) * 2 + 100),
                                       300);
    }
    chtTemperature->setRenderHint(QPainter::Antialiasing);
    v->addWidget(chtTemperature, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOk = new QPushButton(QStringLiteral("読み込み"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    v->addLayout(buttons);

    QObject::connect(cmdRefFolderPath, &QPushButton::clicked, this, [this] { cmdRefFolderPath_Click(); });
    QObject::connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    QObject::connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Only the user's choices (activated) act here; the filling steps apply
    // their own selections.
    QObject::connect(cboLocationPrefectureNames, qOverload<int>(&QComboBox::activated), this,
                     [this](int) { cboLocationPrefectureNames_Click(); });
    QObject::connect(cboLocationNames, qOverload<int>(&QComboBox::activated), this,
                     [this](int) { cboLocationNames_Click(); });
    for (QComboBox* c : {cboSummerDataType, cboWinterDataType})
        QObject::connect(c, qOverload<int>(&QComboBox::activated), this, [this](int) { cboDataType_Click(); });
}

// Defined here, where clsEawdRoot is a complete type, as the deletion of m_root needs it.
frm拡張アメダス気象データの読み込み::~frm拡張アメダス気象データの読み込み() = default;

// Only remembers the earlier choice; the filling steps consult it when the text selected before
// the refill is not in the new list.
void frm拡張アメダス気象データの読み込み::SetLoadDataInformation(const clsEawdLoadDataInformation& Earlier)
{
    m_earlier = Earlier;
    m_hasEarlier = true;
}

QString frm拡張アメダス気象データの読み込み::NotFoundText()
{
    return QStringLiteral("このフォルダに拡張アメダス気象データは見つかりませんでした。"
                          "「参照...」でデータのあるドライブまたはフォルダを選んでください。");
}

// The text also identifies the entry when a list is refilled, so a changed wording would lose the
// remembered selection.
QString frm拡張アメダス気象データの読み込み::DayTypeText(const clsEawdPlanWeatherDayData& Day)
{
    return Day.StandardText() + QStringLiteral("基準  危険率=") + Day.DangerRateText();
}

// Prepares the dialog for a new showing. The result flag and the days are cleared first, so that
// nothing of an earlier showing passes for a new choice.
void frm拡張アメダス気象データの読み込み::Load()
{
    m_ok = false;
    for (auto& d : m_days)
        d.reset();
    modHelp::SetHelpContext(this, 26);
    // Without a stored folder the root path is tried.
    m_folder = clsRegistry::Program().GetFormSetting(nullptr, FolderValue, QDir::rootPath(), true, OptionKey);
    txtFolderPath->setText(QDir::toNativeSeparators(m_folder));
    m_root = OpenEawdRoot(m_folder, m_listMessages);
    FillPrefectureList();
    // Needed although choosing a station shows the messages too: without a root the filling steps
    // never reach that call, and the explanation for the empty lists would be missing.
    ShowReadMessages();
}

// Gives null when the folder yields no station, so a non-null root has at least one. Messages are
// handed out in both cases, since they can tell why nothing was found.
std::unique_ptr<clsEawdRoot> frm拡張アメダス気象データの読み込み::OpenEawdRoot(const QString& Folder,
                                                                                  QStringList& Messages) const
{
    auto root = std::make_unique<clsEawdRoot>();
    root->New_(Folder);
    Messages = root->ReadMessages();
    if (root->LocationInformations().isEmpty())
        return nullptr;
    return root;
}

void frm拡張アメダス気象データの読み込み::ShowReadMessages()
{
    // Folder messages come first and those of the selected station after them, one to a line. The
    // label is hidden when there is nothing to say.
    QStringList all = m_listMessages + m_stationMessages;
    // Empty lists are explained: the folder shown holds no station.
    if (!m_root)
        all.prepend(NotFoundText());
    lblReadMessages->setText(all.join(u'\n'));
    lblReadMessages->setVisible(!all.isEmpty());
}

void frm拡張アメダス気象データの読み込み::cmdRefFolderPath_Click()
{
    const QString chosen = modBrowseForFolder::BrowseForFolder(
        this, QStringLiteral("拡張アメダス気象データのドライブまたはフォルダを選択してください。"), m_folder);
    // An empty path means that no folder was chosen, and everything stays as it was.
    if (chosen.isEmpty())
        return;
    QStringList messages;
    // Opened into a local pointer first, so a folder without data does not cost the user the one
    // already open.
    std::unique_ptr<clsEawdRoot> root = OpenEawdRoot(chosen, messages);
    if (!root) {
        QString text = QDir::toNativeSeparators(chosen) + QStringLiteral("\n\n") +
                       QStringLiteral("上記のパスに、拡張アメダス気象データは見つかりませんでした。");
        if (!messages.isEmpty())
            text += QStringLiteral("\n\n") + messages.join(u'\n');
        MsgBox(text, MessageBoxService::OKOnly | MessageBoxService::Exclamation);
        // A folder with data stays; without one the chosen folder is shown,
        // with what was found wrong there.
        if (!m_root) {
            m_folder = chosen;
            m_listMessages = messages;
            ShowReadMessages();
        }
    } else {
        m_folder = chosen;
        // m_root has to be replaced before the lists are filled, as each of them reads from it.
        m_root = std::move(root);
        m_listMessages = messages;
        FillPrefectureList();
        ShowReadMessages();
    }
    // Shows m_folder and not the chosen path: after a failed choice with data still open, the box
    // returns to the folder in use.
    txtFolderPath->setText(QDir::toNativeSeparators(m_folder));
}

void frm拡張アメダス気象データの読み込み::FillPrefectureList()
{
    QComboBox* c = cboLocationPrefectureNames;
    if (!m_root) {
        c->clear();
        setListEnabled(c, false);
        // Passed on even without a root, so that the station and day lists below are emptied as
        // well.
        FillLocationList(QString());
        return;
    }
    // Read before clear() wipes it. The order of preference is the entry shown until now, then the
    // earlier choice, then the first entry; the two lists below follow the same pattern.
    const QString remembered = c->currentText();
    c->clear();
    c->addItem(Unspecified);
    for (const QString& name : m_root->LocationPrefectureNames())
        c->addItem(name);
    if (!selectText(c, remembered) && !(m_hasEarlier && selectText(c, m_earlier.LocationPrefectureName)))
        c->setCurrentIndex(0);
    setListEnabled(c, true);
    // setCurrentIndex does not raise activated, so the step is called by hand to fill the
    // stations.
    cboLocationPrefectureNames_Click();
}

void frm拡張アメダス気象データの読み込み::cboLocationPrefectureNames_Click()
{
    const int i = cboLocationPrefectureNames->currentIndex();
    // Index 0 is the unspecified entry and -1 is no selection; both ask for the stations of every
    // prefecture.
    FillLocationList(i <= 0 ? QString() : cboLocationPrefectureNames->currentText());
}

void frm拡張アメダス気象データの読み込み::FillLocationList(const QString& Prefecture)
{
    QComboBox* c = cboLocationNames;
    if (!m_root) {
        m_shown.clear();
        c->clear();
        setListEnabled(c, false);
        FillDayDataLists();
        return;
    }
    m_shown = Prefecture.isEmpty() ? m_root->LocationInformations() : m_root->GetLocationInformations(Prefecture);
    // A prefecture without stations falls back to the full list, so that there is still something
    // to choose.
    if (m_shown.isEmpty())
        m_shown = m_root->LocationInformations();
    const QString remembered = c->currentText();
    c->clear();
    // The number is padded with zeros to three digits, so station 7 starts with "[007] ".
    // LoadDataInformation cuts this prefix off by its length.
    for (const auto& station : m_shown)
        c->addItem(QStringLiteral("[%1] ").arg(station->Number(), 3, 10, QLatin1Char('0')) + station->Name(),
                   station->Number());
    if (!selectText(c, remembered) && !(m_hasEarlier && selectData(c, m_earlier.LocationNnumber)))
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    setListEnabled(c, true);
    cboLocationNames_Click();
}

void frm拡張アメダス気象データの読み込み::cboLocationNames_Click()
{
    if (m_root) {
        // The station is found again by its number in m_shown, the stations now listed, and not by
        // its row.
        const int number = cboLocationNames->currentData().toInt();
        std::shared_ptr<clsEawdLocationInformation> station;
        for (const auto& s : m_shown)
            if (s->Number() == number)
                station = s;
        // Without a selection the item data would read as 0 and station could be null, so the root
        // is left alone.
        if (cboLocationNames->currentIndex() >= 0) {
            m_root->setActiveLocationInformation(station);
            // Read after the station has been made active, so that messages from that step are
            // included.
            m_stationMessages = m_root->ReadMessages();
        }
    } else {
        m_stationMessages.clear();
    }
    ShowReadMessages();
    FillDayDataLists();
}

void frm拡張アメダス気象データの読み込み::FillDayDataLists()
{
    const std::shared_ptr<clsEawdPlanWeatherData> data = m_root ? m_root->ActivePlanWeatherData() : nullptr;
    // Must run only when data is there, as it uses data without a test. A type without day data is
    // skipped, so a list may be shorter than its type array and is disabled when it ends up empty.
    auto fill = [&](QComboBox* c, const int* types, int count, int earlierType) {
        const QString remembered = c->currentText();
        c->clear();
        for (int k = 0; k < count; ++k)
            if (const auto day = data->GetDayData(types[k]))
                c->addItem(DayTypeText(*day), types[k]);
        // The text holds the exceedance rate, so at another station the same type may read
        // differently. The earlier type is then tried by its number, and after it the first entry.
        if (!selectText(c, remembered) && !(m_hasEarlier && selectData(c, earlierType)))
            c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        setListEnabled(c, c->count() > 0);
    };
    if (!data) {
        cboSummerDataType->clear();
        cboWinterDataType->clear();
        lblAutumnDataType->setText(QStringLiteral("-"));
        setListEnabled(cboSummerDataType, false);
        setListEnabled(cboWinterDataType, false);
    } else {
        fill(cboSummerDataType, SummerTypes, 4, m_earlier.SummerDayDataType);
        fill(cboWinterDataType, WinterTypes, 6, m_earlier.WinterDayDataType);
        const auto autumn = data->GetDayData(AutumnType);
        lblAutumnDataType->setText(autumn ? DayTypeText(*autumn) : QStringLiteral("-"));
    }
    // Called on both paths: without data it clears the days, the dates and the OK button.
    ApplyDayData();
}

void frm拡張アメダス気象データの読み込み::cboDataType_Click()
{
    ApplyDayData();
}

// Turns the selected types into the three day records. They are dropped first, so that a day of
// the previous station cannot remain behind an empty list.
void frm拡張アメダス気象データの読み込み::ApplyDayData()
{
    for (auto& d : m_days)
        d.reset();
    const std::shared_ptr<clsEawdPlanWeatherData> data = m_root ? m_root->ActivePlanWeatherData() : nullptr;
    if (data) {
        if (cboSummerDataType->currentIndex() >= 0)
            m_days[0] = data->GetDayData(cboSummerDataType->currentData().toInt());
        // Autumn has one fixed type and no list, so it follows the station alone.
        m_days[1] = data->GetDayData(AutumnType);
        if (cboWinterDataType->currentIndex() >= 0)
            m_days[2] = data->GetDayData(cboWinterDataType->currentData().toInt());
    }
    QLabel* dates[3] = {lblSummerDataDate, lblAutumnDataDate, lblWinterDataDate};
    for (int i = 0; i < 3; ++i)
        dates[i]->setText(m_days[i] ? dateText(*m_days[i]) : QStringLiteral("-"));
    // Loading needs all three seasons; a station that lacks one leaves the button disabled.
    cmdOk->setEnabled(m_days[0] && m_days[1] && m_days[2]);
    DrawTemperatureChart();
}

// Draws the three temperature curves, or flat lines at 0 while a day is missing, and fits the axis
// to them.
void frm拡張アメダス気象データの読み込み::DrawTemperatureChart()
{
    const bool complete = m_days[0] && m_days[1] && m_days[2];
    double lo = 0, hi = 0;
    for (int s = 0; s < 3; ++s) {
        QList<QPointF> points;
        for (int h = 0; h < 24; ++h) {
            double t = 0;
            if (complete) {
                // The day record gives values for its active hour, so the index has to be set
                // before T() is read. Indexes 0 to 23 are plotted as hours 1 to 24. The record is
                // left at the last hour.
                m_days[s]->setActiveTimeIndex(h);
                t = modUtilityMath::ValDouble(m_days[s]->T());
            }
            points << QPointF(h + 1, t);
            // The range starts from the first value and not from 0, so 0 degrees is included only
            // where the values come near it.
            if (s == 0 && h == 0)
                lo = hi = t;
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
        TemperatureSeries[s]->replace(points);
    }
    // Whole multiples of 10 degrees around the values, a line every 10
    // (every 5 over a narrow range), so that the labels never crowd.
    lo = std::floor(lo / 10.0) * 10.0;
    // Values from 3.2 to 34.5 give 0 to 40 with a line every 10; values from 12 to 28 give 10 to
    // 30, a span of 20, with a line every 5.
    hi = std::ceil(hi / 10.0) * 10.0;
    // Equal limits arise when the values are all the same multiple of 10: flat lines at 0 give 0
    // to 0, which is widened to 0 to 10.
    if (hi <= lo)
        hi = lo + 10.0;
    m_axisY->setRange(lo, hi);
    m_axisY->setTickInterval(hi - lo > 20.0 ? 10.0 : 5.0);
    // The grey button colour marks a chart without a complete set of days.
    const QPalette::ColorRole back = complete ? QPalette::Base : QPalette::Button;
    m_chart->setBackgroundBrush(QApplication::palette().color(back));
    m_chart->setPlotAreaBackgroundVisible(false);
}

// Collects the choice from the lists and m_days. Parts without a selection keep the defaults of
// the record.
clsEawdLoadDataInformation frm拡張アメダス気象データの読み込み::LoadDataInformation() const
{
    clsEawdLoadDataInformation info;
    // With no prefecture chosen this is the text of the unspecified entry, which a later
    // FillPrefectureList can select again.
    if (cboLocationPrefectureNames->currentIndex() >= 0)
        info.LocationPrefectureName = cboLocationPrefectureNames->currentText();
    if (cboLocationNames->currentIndex() >= 0) {
        // Drops the six characters of a prefix such as "[007] ", which assumes a station number of
        // at most three digits.
        info.LocationName = cboLocationNames->currentText().mid(6);
        info.LocationNnumber = cboLocationNames->currentData().toInt();
    }
    if (cboSummerDataType->currentIndex() >= 0 && m_days[0]) {
        info.SummerDayDataType = cboSummerDataType->currentData().toInt();
        info.SummerStandardText = m_days[0]->StandardText();
        info.SummerDangerRateText = m_days[0]->DangerRateText();
        // Autumn belongs to the cooling side and is recorded only together with a summer day.
        if (m_days[1]) {
            info.AutumnDayDataType = AutumnType;
            info.AutumnStandardText = m_days[1]->StandardText();
            info.AutumnDangerRateText = m_days[1]->DangerRateText();
        }
    }
    if (cboWinterDataType->currentIndex() >= 0 && m_days[2]) {
        info.WinterDayDataType = cboWinterDataType->currentData().toInt();
        info.WinterStandardText = m_days[2]->StandardText();
        info.WinterDangerRateText = m_days[2]->DangerRateText();
    }
    return info;
}

void frm拡張アメダス気象データの読み込み::cmdOk_Click()
{
    // Repeats the button's condition, so that the dialog cannot be accepted without the three days
    // however this is called.
    if (!(m_days[0] && m_days[1] && m_days[2]))
        return;
    m_ok = true;
    // The folder is remembered only on acceptance; one that was browsed and then cancelled is not
    // offered next time.
    clsRegistry::Program().SaveFormSetting(nullptr, FolderValue, m_folder, true, OptionKey);
    hide();
    QDialog::done(Accepted);
}

void frm拡張アメダス気象データの読み込み::cmdCancel_Click()
{
    hide();
    QDialog::done(Rejected);
}

// Qt calls this for the Escape key, so leaving that way takes the same path as the Cancel button.
void frm拡張アメダス気象データの読み込み::reject()
{
    cmdCancel_Click();
}

void frm拡張アメダス気象データの読み込み::closeEvent(QCloseEvent* e)
{
    // The close box acts as Cancel; the dialog only hides.
    e->ignore();
    // With the event ignored Qt does not close the window itself, so this call hides it and sets
    // the Rejected result.
    cmdCancel_Click();
}
