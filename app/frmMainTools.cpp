// frmMain: the Tool menu (recalculation, master-data maintenance, options).

#include "app/clsFileOperation.h"
#include "app/frmMain.h"
#include "app/frmオプション.h"
#include "calc/ProjectModel.h"
#include "calc/clsLoadConditionData.h"
#include "calc/clsSeriesSets.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsRegistry.h"
#include "model/clsRooms.h"
#include "platform/MessageBoxService.h"
#include "ui/modUtilityFormWidgets.h"

#include <QAction>
#include <QApplication>
#include <QPointer>

// Forces both stages to run for the whole project by setting the need flags first: LoadCalc for
// the rooms, then CalculateLoads for the series. UpdateLoads runs the same two stages, but only
// where the flags ask for them.
void frmMain::mnuToolLoadCalc_Click()
{
    ProjectModel& model = ProjectModel::Current();
    clsDataDocument* doc = clsDataDocument::Current();
    if (mBusy || !doc || !model.Rooms)
        return;
    const auto answer = MsgBox(QStringLiteral("すべての室を計算します。\r\n\r\n"
                                              "※印刷・ファイル出力を実行する前に自動に計算しますので、"
                                              "通常はこの処理を行う必要はありません。"),
                               MessageBoxService::YesNo | MessageBoxService::Exclamation);
    if (answer != MessageBoxService::Yes)
        return;
    if (!mclsFileOperation->Refresh())
        return;
    // Set only after the Yes answer and a successful Refresh, so backing out earlier leaves the
    // flags as they were. A failed snapshot below returns with them still set.
    model.Rooms->SetLoadCalcNeedFlag(true);
    model.Rooms->SetSeriesLoadCalcNeedFlag(true);

    // Taken before SetBusy, because disabling the page moves the focus away. The QPointer turns
    // null if the widget is deleted during the run.
    QPointer<QWidget> focused = QApplication::focusWidget();
    SetBusy(true);
    // Cleans up on the early return as well as at the normal end. The busy state has to end before
    // the focus test, since a widget inside a disabled page reports itself as disabled.
    struct Leave
    {
        frmMain* w;
        QPointer<QWidget>& focused;
        ~Leave()
        {
            if (ProjectModel::Current().Rooms)
                ProjectModel::Current().Rooms->SetLoadConditionData(nullptr);
            w->HideProgressBar();
            w->SetBusy(false);
            if (focused && focused->isEnabled() && focused->isVisible())
                focused->setFocus();
        }
    } leave{this, focused};

    std::unique_ptr<clsLoadConditionData> snapshot;
    try {
        clsDataMaster* master = clsDataMaster::Current();
        snapshot = std::make_unique<clsLoadConditionData>(*doc, master ? &master->rs地点 : nullptr,
                                                          master ? &master->rs設計用温湿度 : nullptr);
    } catch (...) {
        MsgBox(QStringLiteral("室熱負荷計算中にエラーが発生しました。"), MessageBoxService::Critical);
        return;
    }
    model.Rooms->SetLoadConditionData(snapshot.get());
    ProgressBar& rooms = ShowProgressBar(QStringLiteral("室負荷計算中..."));
    model.Rooms->LoadCalc(&rooms);
    HideProgressBar();
    if (model.SeriesSets) {
        ProgressBar& systems = ShowProgressBar(QStringLiteral("系統負荷集計中..."));
        model.SeriesSets->CalculateLoads(systems);
        HideProgressBar();
    }
}

void frmMain::mnuToolMasterData_Click()
{
    if (!m_services.MasterDataDialog)
        return;
    modUtilityForm::SetBusyPointer(true);
    modUtilityForm::SetBusyPointer(false);
    const bool changed = m_services.MasterDataDialog(this);
    // Its edits are saved or given up now; what the session's end kept of
    // them goes, unless it is the close that keeps them for the next start.
    if (m_closeRequest != CloseRequest::Unattended)
        DropMasterDataDialogKept();
    if (changed)
        RaiseMasterDataChanged();
}

void frmMain::mnuToolOption_Click()
{
    frmオプション dlg(this);
    // Tabs count from 1, so 0 means that none has been remembered yet.
    if (mOptionSelectedTab == 0)
        mOptionSelectedTab = 1;
    dlg.setSelectedTab(mOptionSelectedTab);
    dlg.setRecentFilesClear([this] { m_registry.FileHistoryClear(); });
    dlg.exec();
    if (dlg.ColorChanged())
        RaiseEnvironmentColorChanged();
    // Done after Cancel too, because the dialog clears the recent file list at once and does not
    // wait for OK.
    RefreshRecentFileMenu(9);
    mOptionSelectedTab = dlg.SelectedTab();
}

void frmMain::setServices(Services S)
{
    m_services = std::move(S);
    // Tests m_services, because S has just been moved from. Without a master data callback the
    // menu item is disabled.
    if (QAction* a = Action(QStringLiteral("mnuToolMasterData")))
        a->setEnabled(bool(m_services.MasterDataDialog));
    UpdateDocumentMenus();
}
