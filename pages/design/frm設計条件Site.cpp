// frm設計条件: the weather district, the reference data sets of the climate
// families, the site map and the reference-point captions of page 1.
#include "pages/design/frm設計条件.h"

#include "data/clsDataMaster.h"
#include "pages/design/GridEventLock.h"
#include "pages/design/JapanMapView.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/modProjectModuleWidgets.h"
#include "ui/modUtilityControl.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

namespace {

// The fields of 気象地区 naming each family's reference data set.
const char* const ReferenceFields[frm設計条件::FamilyCount] = {
    "AirTempAreaPointID", "AirTempTimeAreaPointID", "GlassSunlightAreaPointID", "SunAngleAreaPointID",
    "ETDAreaPointID",     "GroundTempAreaPointID",  "DirStoreHeatAreaPointID"};

// Shows the wait cursor for the lifetime of the object. Qt keeps override cursors on a stack, so
// the destructor takes back just the one set here, on whichever path the scope is left.
class BusyPointer
{
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// Selects by item data instead of by position. FindItemData reports a missing ID as a negative
// index, and the combo then ends up with no selection, which callers test through currentIndex().
void frm設計条件::SelectItemData(QComboBox* Combo, std::int32_t ID)
{
    Combo->setCurrentIndex(modUtilityControl::FindItemData(Combo, ID));
}

// The Tag property holds the ID last applied, so choosing the same district again does not reload
// the climate data over what the user has set since. LoadDesignConditions uses this both ways: it
// presets Tag to keep the document's data, and empties it to force the district to be applied.
void frm設計条件::cboAreaPoint_Click()
{
    if (cboAreaPoint->currentIndex() < 0)
        return;
    const std::int32_t id = modUtilityControl::GetItemData(cboAreaPoint);
    if (cboAreaPoint->property("Tag").toString() != QString::number(id)) {
        BusyPointer busy;
        ApplyAreaPoint(id);
        DrawAreaMap();
    }
    cboAreaPoint->setProperty("Tag", QString::number(id));
}

// Works in two modes. A nonzero ID takes the reference set of each family from the master record
// of that district; 0 puts back the sources held in m_loadedItems, which must therefore be loaded
// first.
void frm設計条件::ApplyAreaPoint(std::int32_t AreaPointID)
{
    GridEventLock lock(mclsEditManager.get());
    if (AreaPointID != 0) {
        clsDataMaster* master = clsDataMaster::Current();
        if (master) {
            // Seek moves the current record, so it runs on a clone and leaves the position of the
            // shared recordset alone. The index has to be set before Seek.
            DaoRecordset rs = master->rs気象地区.Clone();
            rs.SetIndex(QStringLiteral("Main"));
            rs.Seek(QStringLiteral("="), AreaPointID);
            if (!rs.NoMatch()) {
                txtAreaName->setText(modProjectModule::GetAreaPointName(AreaPointID));
                for (int f = 0; f < FamilyCount; ++f)
                    SelectItemData(cboFamily[f], rs.Value(QString::fromUtf8(ReferenceFields[f])).ToLong());
            }
            rs.Close();
        }
        std::array<std::int32_t, FamilyCount> ids{};
        // The IDs are read back from the combos, so the sets loaded are those on display, even if
        // the master has no record for the district and the earlier selections stay.
        for (int f = 0; f < FamilyCount; ++f)
            ids[size_t(f)] = modUtilityControl::GetItemData(cboFamily[f]);
        LoadAllClimateFamilies(ids);
        UpdateETDAreaRevise(false, 0);
    } else {
        const DesignConditionItems& items = m_loadedItems;
        // Keeps the button index within 0 to 2: a stored 0 becomes method 1, a stored 7 becomes
        // method 3.
        const int type = std::clamp(items.CalcType, 1, 3);
        optAirTempCalcType[type - 1]->setChecked(true);
        for (int f = 0; f < FamilyCount; ++f) {
            SelectItemData(cboFamily[f], items.Sources[size_t(f)]);
            txtFamily[f]->setText(items.SourceNames[size_t(f)]);
        }
        DesignTempEditID = items.DesignTempEditID;
        AirTempDataType = items.DataType == 0 ? 1 : items.DataType;
        SelectItemData(cboAirTempDataType, AirTempDataType);
        UpdateETDAreaRevise(true, 0);
    }
    if (cboAreaPoint->currentIndex() >= 0)
        RefreshAreaPointCaptions();
}

// Positions in cboAreaPoint double as indexes into AreaPointLocations, so both must be kept in the
// same order. A reference point that is missing from the list, or has no location, is passed on as
// an empty optional.
AreaMapProjection frm設計条件::MapProjection() const
{
    auto reference = [this](std::int32_t id) -> std::optional<GeoPoint> {
        const int i = modUtilityControl::FindItemData(cboAreaPoint, id);
        if (i < 0 || size_t(i) >= AreaPointLocations.size())
            return std::nullopt;
        const AreaPointLocation& loc = AreaPointLocations[size_t(i)];
        return GeoPoint{loc.Longitude, loc.Latitude};
    };
    return AreaMapProjection(reference(AreaMapProjection::SouthReferenceID),
                             reference(AreaMapProjection::NorthReferenceID));
}

// Without a selected district the map still gets its projection and scale, with an empty optional
// for the selected point.
void frm設計条件::DrawAreaMap()
{
    std::optional<GeoPoint> selected;
    const int s = cboAreaPoint->currentIndex();
    if (s >= 0 && size_t(s) < AreaPointLocations.size())
        selected = GeoPoint{AreaPointLocations[size_t(s)].Longitude, AreaPointLocations[size_t(s)].Latitude};
    picJapanMap->SetView(selected, MapProjection(), sldMapScale->value());
}

// IDs 1 to 99999 are looked up as area points, so 13000 gives the name of that point. For others,
// such as 0 or 100000, the name comes from the family's text box.
QString frm設計条件::FamilySourceName(int Family) const
{
    const std::int32_t id = modUtilityControl::GetItemData(cboFamily[Family]);
    if (id >= 1 && id <= 99999)
        return modProjectModule::GetAreaPointName(id);
    return txtFamily[Family]->text();
}

// Label 0 follows the calculation method, since each method takes its air temperature from a
// different source. Labels 1 to 5 follow the order of the array below, so FamilyETD at position 2
// fills label 3.
void frm設計条件::RefreshAreaPointCaptions()
{
    switch (AirTempCalcType()) {
    case 1:
        lblAreaPointTitle[0]->setText(QStringLiteral("設計用温湿度 (無次元化日変動率) :"));
        lblAreaPoint[0]->setText(FamilySourceName(FamilyAirTemp));
        break;
    case 2:
        lblAreaPointTitle[0]->setText(QStringLiteral("設計用温湿度 (時刻別データ) :"));
        lblAreaPoint[0]->setText(FamilySourceName(FamilyAirTempTime));
        break;
    case 3:
        lblAreaPointTitle[0]->setText(QStringLiteral("設計用温湿度 (拡張アメダス気象データ) :"));
        lblAreaPoint[0]->setText(EawdLoadDataInformation.LocationName);
        break;
    default:
        break;
    }
    const int families[5] = {FamilyGlassSunlight, FamilySunPosition, FamilyETD, FamilyGroundTemp, FamilyDirStoreHeat};
    for (int i = 0; i < 5; ++i)
        lblAreaPoint[i + 1]->setText(FamilySourceName(families[i]));
}

std::int32_t frm設計条件::SiteAirTempAreaPointID() const
{
    return SiteReferenceID(FamilyAirTemp);
}

// Gives the set the master names for the selected district, whatever the family combo now shows.
// The result is 0 without a master, for a family outside the range of ReferenceFields, or when the
// district has no record.
std::int32_t frm設計条件::SiteReferenceID(int Family) const
{
    clsDataMaster* master = clsDataMaster::Current();
    if (!master || Family < 0 || Family >= FamilyCount)
        return 0;
    const std::int32_t site = modUtilityControl::GetItemData(cboAreaPoint);
    DaoRecordset rs = master->rs気象地区.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), site);
    const std::int32_t id = rs.NoMatch() ? 0 : rs.Value(QString::fromUtf8(ReferenceFields[Family])).ToLong();
    rs.Close();
    return id;
}

// Returns 3 when neither of the first two buttons is checked, so the result is within 1 to 3 even
// if no button is set.
int frm設計条件::AirTempCalcType() const
{
    if (optAirTempCalcType[0]->isChecked())
        return 1;
    if (optAirTempCalcType[1]->isChecked())
        return 2;
    return 3;
}
