#include "data/CodeTables.h"


CodeListMasterSource::~CodeListMasterSource() = default;

namespace CodeTablesRows {

std::int32_t AppendMasterRows(std::int32_t TypeID,
                              const std::function<std::optional<MasterCodeRow>()>& NextRow,
                              CodeList& Items)
{
    std::int32_t appended = 0;
    for (std::optional<MasterCodeRow> row = NextRow(); row && row->TypeID == TypeID; row = NextRow()) {
        // A Null name reads as the empty text: one damaged row must not
        // take the whole list with it.
        Items.push_back({row->ID, row->Name.value_or(QString())});
        ++appended;
    }
    return appended;
}

} // namespace CodeTablesRows
