#pragma once
// Every room of the open document, in document order (室管理.Order) and
// keyed by room ID. Each room has a row of 室管理 with DataTypeID 2 (the
// common templates use DataTypeID 1 of the same table and numbering); the
// collection creates that row when a new room is first put in, and writes
// order and names at Save.
//
// Rooms reach the document's shared objects through the collection: the
// construction catalogue, the common templates, the formula evaluator and,
// during a calculation run, the snapshot of calculation inputs. None of
// them is owned.
//
// The collection also keeps the systems' out-of-date flag (general item 2)
// and the two sensible-heat increase factors, and drives the room-load run.

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class clsRoom;
class clsWalls;
class clsRoomCommons;
class clsExpressionCalc;
class clsLoadConditionData;
class IMainWindowOutput;
class ProgressBar;

class clsRooms : public QObject
{
    Q_OBJECT

public:
    using Item_t = std::shared_ptr<clsRoom>;

    explicit clsRooms(QObject* parent = nullptr);
    ~clsRooms() override;

    const std::vector<Item_t>& ItemEnum() const { return m_items; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    // The room with that ID, or nullptr.
    Item_t Item(std::int32_t ID) const;
    // The room at a position from 1; std::out_of_range outside 1..Count.
    Item_t ItemByIndex(std::int32_t Index) const;
    std::int32_t Count() const { return std::int32_t(m_items.size()); }
    // Empties the collection (no event, no table change).
    void Clear();
    // A new room of this collection linked to the common template 1 (when
    // the document has no template 1: to its first template; with no
    // template at all it stays unlinked); not added.
    Item_t NewItem();

    // Puts a room into the collection. A room with ID 0 gets a new 室管理 row
    // and its ID (CreateItem, true); one with an ID takes the place of the
    // stored one or, when no room has the ID, is added (UpdateItem, false).
    // It goes in front of Before, else behind After (-1 or an ID not in the
    // collection: none), else at the replaced room's place or at the end;
    // the stored object itself stays where it is. While the document is not
    // yet modified, a changed room is saved at once and the document marked
    // modified.
    bool Update(const Item_t& Room, std::int32_t Before = -1, std::int32_t After = -1);
    // Deletes the room's rows, takes it out (RemoveItem) and marks the
    // systems out of date; rooms linked to it as their perimeter room lose
    // the link (PerimeterRoomID). Its 室管理 row goes at the next Save.
    // std::out_of_range for an ID not in the collection.
    void Remove(std::int32_t ID);
    // The room a room's perimeter link names, read as every stored number
    // is read ("5.0" and "1,000" are rooms 5 and 1000); 0 for none (empty,
    // "0", no number, or a number beyond the range of room IDs).
    static std::int32_t PerimeterRoomID(const clsRoom& Room);

    // Number itself when no room has it, else the next numbered name of it
    // that no room has (not cut).
    QString GetUniqueNumber(const QString& Number) const;
    // The first room whose number matches (the given number trimmed, ASCII
    // letters of both folded), or nullptr.
    Item_t ItemByNumber(const QString& Number) const;
    bool FindNumber(const QString& Number, std::int32_t& ID, QString& FoundNumber) const;

    // Rebuilds the collection from the document.
    void Load();
    // Writes order, names and changed rooms, deletes the rows of rooms no
    // longer present and stores the systems' flag. Nothing without an open
    // document.
    void Save();

    // The room-load run over every flagged room (LoadConditionData must be
    // set). Errors are shown, not passed on; they set the main window's
    // CancelOutput. Between rooms the run lets queued events other than user
    // input run; a run started from one of them does nothing.
    void LoadCalc(ProgressBar* Bar);

    void InvalidateCalcValues();
    // Index 1 cooling, 2 heating; std::out_of_range for any other. A new
    // value flags every room for recalculation.
    double InnerSHIncreaseCoefficient(std::int32_t Index) const;
    void SetInnerSHIncreaseCoefficient(std::int32_t Index, double Value);
    std::int32_t LoadCalcNeedCount() const;
    void SetLoadCalcNeedFlag(bool Value);
    void SetPrintSelect(bool Value);
    bool SeriesLoadCalcNeedFlag() const { return m_seriesLoadCalcNeedFlag; }
    void SetSeriesLoadCalcNeedFlag(bool Value) { m_seriesLoadCalcNeedFlag = Value; }

    // Room IDs by floor (CompareFloorName), then room number by character
    // code.
    std::vector<std::int32_t> GetSortedIDs() const;
    // Numeric floor names first by value, then other names by character
    // code, then empty ones: -1, 0 or 1.
    static int CompareFloorName(const QString& A, const QString& B);

    clsExpressionCalc* ExpressionCalc() const { return m_expressionCalc; }
    void SetExpressionCalc(clsExpressionCalc* Value) { m_expressionCalc = Value; }
    clsWalls* Walls() const { return m_walls; }
    void SetWalls(clsWalls* Value) { m_walls = Value; }
    clsRoomCommons* RoomCommons() const { return m_roomCommons; }
    void SetRoomCommons(clsRoomCommons* Value) { m_roomCommons = Value; }
    clsLoadConditionData* LoadConditionData() const { return m_loadConditionData; }
    void SetLoadConditionData(clsLoadConditionData* Value) { m_loadConditionData = Value; }
    IMainWindowOutput* MainWindow() const { return m_mainWindow; }
    void SetMainWindow(IMainWindowOutput* Value) { m_mainWindow = Value; }

signals:
    void CreateItem(qint32 ID);
    void UpdateItem(qint32 ID);
    void RemoveItem(qint32 ID);

private:
    qsizetype indexOf(std::int32_t ID) const;
    void insertAt(qsizetype Position, const Item_t& Room);
    void eraseAt(qsizetype Position);

    std::vector<Item_t> m_items;
    std::unordered_map<std::int32_t, Item_t> m_byID;
    clsExpressionCalc* m_expressionCalc = nullptr;
    clsWalls* m_walls = nullptr;
    clsRoomCommons* m_roomCommons = nullptr;
    clsLoadConditionData* m_loadConditionData = nullptr;
    IMainWindowOutput* m_mainWindow = nullptr;
    bool m_seriesLoadCalcNeedFlag = true;
    double m_innerSHIncreaseCoefficient[2] = {0, 0};
    bool m_running = false;
};
