#include "output/modOutputServices.h"

#include "calc/ProjectModel.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "output/clsExportFileOutput.h"
#include "output/frmファイル出力.h"

namespace modOutputServices {

void AddFileOutput(frmMain::Services& S)
{
    S.FileOutputDialog = [](QWidget* Owner) {
        frmファイル出力 dialog(Owner);
        dialog.exec();
    };
    S.FileOutput = [](const QString& FilePath, bool PrintFlag, const PrintItemEntries& Entries,
                      ProgressBar& Progress) {
        ProjectModel& model = ProjectModel::Current();
        const clsSeriesSets* systems = model.SeriesSets.get();
        clsExportFileOutput writer(model.Rooms.get(), [systems](std::int32_t id) {
            const auto s = systems ? systems->Item(id) : nullptr;
            return s ? s->Name() : QString();
        });
        return writer.ExecuteFileOutput(FilePath, PrintFlag, Entries, Progress);
    };
}

} // namespace modOutputServices
