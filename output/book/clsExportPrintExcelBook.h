#pragma once
// The report-book run: turns the open document into the book of calculation
// sheets for one request of the print dialog and prints it, previews it or
// saves it as a workbook file.
//
// Run(FileName, PrintOut, Mode, Items, PrinterName, Listener, Progress):
// reads the template (resources/book/PrintBook.xml, compiled in), prepares
// the look-ups of the document (PrepareBook), lets the builder of each of
// the 25 entries fill its sheets or delete them when the entry is not
// wanted (Count 0), and then saves the book as .xlsx when FileName is not
// empty and shows the modal preview in mode 4. With PrintOut every sheet is
// printed as soon as it is finished. The book keeps the template's sheet
// order; per-room copies follow their model sheet.
//
// Memory: the workbook file is written as the sheets are finished, each
// sheet once every sheet before it is written (the template sheets still to
// be filled or deleted are passed over). A sheet printed and written (as the
// run asks) is dropped from the book, keeping its name only, unless the run
// previews or SetKeepBook asks for the whole book. So a run that prints or
// saves a workbook holds a few sheets at a time however many rooms it prints.
//
// Temporary files: the run's own (its picture file) live in a folder of the
// temporary folder that the run holds (BookScratchFolder) and that goes when
// the run ends; what a killed run left there goes at the next run.
//
// Result: true when the run went through (built, saved and previewed as
// asked); false after a cancel (nothing saved), a declined printer question
// or an error, which is shown as description + " (" + number + ")" with the
// error icon. A sheet that cannot be printed is such an error: the run never
// reports success when the printer refused.
//
// Printer: with PrintOut the named printer must exist, otherwise the user is
// asked whether to print on the current one; without PrintOut (save or
// preview) nothing is asked and the book is laid out on the default paper.
// The program's own printer BookPrinters::PdfPrinterName() prints on A4 into
// one PDF file (SetPdfFileName): the sheets it prints are kept, and once
// every entry is built they are written in the order printed through
// BookRenderer::WritePdf, before the workbook file is completed. The file is
// replaced only when complete; a cancel while its pages are painted ends the
// run as any cancel does (nothing written), and a file that cannot be
// written ends it with the error "PDF ファイル '<file>' を保存できませんでした。
// (<reason>) (1004)". A read-only PDF file or workbook file is refused
// before anything is built: "'<file>' は読み取り専用です。保存できません。
// (1004)", the file as it was.
//
// Values: texts of the model are written as text cells and numbers as
// numbers; Null values of the tables read as empty texts.
//
// Progress: Min 0, Max = sum of the entries' counts + 4; 1 at the start, + 1
// with the template read, + 1 after each wanted entry, + 1 at the end, never
// beyond Max, and Max when the run ends.
//
// One instance serves one request; all work runs on the caller's thread,
// which processes pending events before every entry and page.

#include "output/PrintItemEntry.h"
#include "output/book/Book.h"
#include "output/book/BookPageEngine.h"

#include "data/CodeTables.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class BookPrinters;
class BookScratchFolder;
class BookXlsxFile;
class DaoValue;
class PrintBookListener;
class ProgressBar;
class SystemBookPrinters;
class clsDocumentGeneral;
class clsHeatCalcFunctions;
class clsLoadConditionData;
class clsRooms;

class clsExportPrintExcelBook
{
public:
    // How a report's sheet comes in several forms in the template.
    enum class Twin { None, Autumn, AllSeasons };
    struct Report
    {
        std::int32_t Kind;
        const char16_t* Sheet;
        Twin Variant;
    };
    // The 25 report kinds and their template sheets, in kind order.
    static const std::array<Report, 25>& Reports();
    // The report of a kind, nullptr outside 1-25.
    static const Report* ReportOf(std::int32_t Kind);

    static constexpr const char* CoverSheetName = "表紙";
    // The date format of the cover.
    static constexpr const char* CoverDateFormat = "ggg e 年 m 月 d 日";

    // Printers nullptr: the system's printers.
    explicit clsExportPrintExcelBook(BookPrinters* Printers = nullptr);
    ~clsExportPrintExcelBook();
    clsExportPrintExcelBook(const clsExportPrintExcelBook&) = delete;
    clsExportPrintExcelBook& operator=(const clsExportPrintExcelBook&) = delete;

    bool Run(const QString& FileName, bool PrintOut, PrintRunMode Mode, const PrintItemEntries& Items,
             const QString& PrinterName, PrintBookListener& Listener, ProgressBar* Progress = nullptr);

    // The file the PDF printer writes.
    void SetPdfFileName(const QString& Path) { m_pdfFileName = Path; }
    // Another template file (tests, the gallery).
    void SetTemplatePath(const QString& Path) { m_templatePath = Path; }
    // The date that counts as today (tests); invalid: the system's date.
    void SetToday(const QDate& Today) { m_today = Today; }
    // The book of the last run that went through, nullptr otherwise. After a
    // run that printed or saved a workbook without SetKeepBook its sheets
    // hold their names only.
    const Book* FinishedBook() const { return m_finished.get(); }
    // Keeps every sheet of a run that prints or saves a workbook (tests,
    // tools).
    void SetKeepBook(bool Keep) { m_keepBook = Keep; }

    // The cover's date text for general item 1001 (0 today, 1 the date of
    // items 1002-1004) and the texts of items 1002-1004; "" for any other
    // choice and for a date that does not exist.
    static QString CoverDate(std::int32_t Choice, const QString& Year, const QString& Month, const QString& Day,
                             const QDate& Today);

    // The distinct envelope entries of the rooms chosen for printing, for the
    // glass and wall load sheets and the sunlit-ratio sheet. Each record
    // keeps the room (RoomID) and the 1-based position of the wall entry
    // (WallIndex) where its combination was met first, so that the sheets
    // can read that room's hourly loads.
    struct RoomWallItem
    {
        QString FloorName;
        std::int32_t DirectionID = 0;
        std::int32_t WallTypeID = 0;
        std::int32_t ETDWallTypeID = 0;
        QString Name;
        // K of summer, autumn and winter; the winter K of an underground
        // wall or slab-on-grade floor without a ground-temperature entry is
        // worked out from the soil conductivity.
        std::array<double, 3> K{};
        std::array<double, 3> RoomTempDB{};
        std::int32_t UnAirConRoomTypeIndex = 0;
        std::array<std::int32_t, 2> UnAirConRoomID{};
        std::int32_t GroundTempID = 0;
        std::int32_t WallID = 0;
        std::int32_t RoomID = 0;
        std::int32_t WallIndex = 0;
    };
    struct RoomGlassItem
    {
        QString FloorName;
        std::int32_t DirectionID = 0;
        QString Name;
        // Blind used in summer and autumn.
        std::array<bool, 2> BlindState{};
        // "" for a window without eaves.
        QString EavesName;
        std::int32_t WallID = 0;
        std::int32_t GlassRoofID = 0;
        std::int32_t RoomID = 0;
        std::int32_t WallIndex = 0;
    };
    struct GlassEavesItem
    {
        QString EavesName;
        std::int32_t DirectionID = 0;
        std::int32_t GlassRoofID = 0;
        std::int32_t RoomID = 0;
        std::int32_t WallIndex = 0;
    };

    // Each empties Items first and gives back the records sorted and their
    // number. Walls: every entry, one record per floor, direction,
    // construction, K of the three seasons, indoor temperatures, adjoining
    // rooms and ground entry; by floor (clsRooms::CompareFloorName),
    // direction (compass directions, then horizontal, shade, none), kind,
    // ETD type and name. Glasses: window-glass entries, one per floor,
    // direction, glass, blind states and eaves; by floor, direction, name,
    // blind used in summer first, eaves name. Eaves: window-glass entries
    // under eaves, one per eaves and direction in the whole document; by
    // eaves name, then direction code. A wall entry whose construction is
    // not in the catalogue raises a BookError that names the room and the
    // entry. The winter K of ground entries needs Rooms.LoadConditionData().
    static void CollectRoomWalls(const clsRooms& Rooms, std::vector<RoomWallItem>& Items, std::int32_t& Count);
    static void CollectRoomGlasses(const clsRooms& Rooms, std::vector<RoomGlassItem>& Items, std::int32_t& Count);
    static void CollectGlassEaves(const clsRooms& Rooms, std::vector<GlassEavesItem>& Items, std::int32_t& Count);
    // The caption of the orientation diagram for a latitude written as
    // D.MM: "建物方位・太陽位置図 (北緯 35°41´)" for 35.41.
    static QString LatitudeCaption(double Latitude);
    // Azimuth of the direction Index (0-7: N, NE, ... NW) for the building's
    // azimuth correction: south 0, west positive, within (-180, 180].
    static double DirectionAzimuth(std::int32_t Index, double Correction);

    // Rank of a direction in the envelope sheets' order: N to NW (3-10) by
    // code, then horizontal (2), shade (1) and none (0).
    static std::int32_t DirectionRank(std::int32_t DirectionID);

    // A stored text as the whole number the calculation takes it for (the
    // count of identical rooms, the perimeter room a link names): read as
    // every stored number is read (modUtilityMath::ValDouble: "1,000" is
    // 1000, "3室" 3, a text without a number 0), rounded with halves to even,
    // held to the 32-bit range; never fails.
    static std::int32_t StoredWholeNumber(const QString& Text);

    // A table value as a cell shows it: Null blank, numbers as numbers and
    // other values as texts; with NumberTexts a text that holds just a
    // number (tables that store their values as texts), its digit-group
    // commas read as such ("1,013.2"), as that number, so that the cell's
    // number format applies.
    static QVariant tableValue(const DaoValue& Value, bool NumberTexts);

private:
    // Print hours of cooling (0) and heating (1).
    struct PrintHours
    {
        std::array<std::int32_t, 4> Hours{};
        std::int32_t Count = 0;
    };

    void execute(const QString& FileName, PrintRunMode Mode, const PrintItemEntries& Items, bool& cancelled);
    void PrepareBook();
    void CloseBook();
    void buildEntry(std::int32_t Kind, bool Selected);
    void advance();
    // True when the listener asks the run to stop.
    bool cancelRequested();
    void sheetFinished(BookSheet& sheet);
    bool printsToPdf() const;
    // Writes the sheets printed on the PDF printer into the PDF file;
    // Cancelled when the user stopped it.
    void writePdfFile(bool& Cancelled);
    // Writes the finished sheets that follow the written ones into the
    // workbook file, in book order; with All every sheet not yet written.
    void writeFinishedSheets(bool All);
    QString informationText(const QString& field) const;

    // Builders.
    void PrintCoverSheet(bool Selected);
    void PrintOrientationSheet(bool Selected);
    void orientationPass(const QString& sheet, std::int32_t Season);
    // The hourly design temperature and humidity of a season into the
    // fields Base + hour, and the relative humidity and enthalpy from them.
    void hourlyDesignValues(std::int32_t Season, int TempBase, int HumidityBase, int RHBase, int EnthalpyBase);
    void deleteSheet(const QString& name);
    // The model sheet of report Kind into Sheet and its autumn twin into
    // Twin. When the report is not Selected both are deleted and the answer
    // is false.
    bool modelSheets(std::int32_t Kind, bool Selected, QString& Sheet, QString& Twin);
    // The model sheet of report Kind, a report without an autumn twin, into
    // Sheet and begun. When the report is not Selected the sheet is deleted
    // and the answer is false.
    bool beginModelSheet(std::int32_t Kind, bool Selected, QString& Sheet);
    // Keeps one sheet of a report that prints one season only: with the
    // autumn switch on the twin, renamed to Plain, otherwise Plain; the other
    // is deleted. With Begin the kept sheet is begun (before the rename).
    void keepSeasonSheet(const QString& Plain, const QString& Twin, bool Begin);
    // Flushes the page of a sheet of blocks and begins the next: fields 1 to
    // LastField of blocks 1 to PerPage - 1 (BlockRows rows apart) are
    // cleared, and TitleField gets Title with the page's number of Pages.
    void nextBlockPage(int PerPage, int BlockRows, int LastField, int TitleField, const QString& Title, int Pages);

    // The builders of the other reports, by group, each group in its own
    // source file. Each returns false when Kind is not one of its group's.

    // Kinds 6-9, 14 and 22-25: catalogue, climate-data and indoor-data sheets
    // (clsExportPrintExcelBookCatalogue.cpp).
    bool buildCatalogueEntry(std::int32_t Kind, bool Selected);
    void PrintGlassList(bool Selected);
    void PrintEavesList(bool Selected);
    // Kinds 8 (outer) and 9 (inner).
    void PrintWallList(std::int32_t Kind, bool Selected);
    void PrintIndoorTableSheet(std::int32_t Kind, bool Selected);
    void PrintHeatScheduleSheet(bool Selected);
    void PrintWeatherDataSheet(bool Selected);

    // Kinds 3-5: glass and wall loads and the sunlit share of glass
    // (clsExportPrintExcelBookEnvelope.cpp).
    bool buildEnvelopeEntry(std::int32_t Kind, bool Selected);
    void PrintGlassWallLoadSheet(bool Selected);
    void PrintGlassSolarSheet(bool Selected);
    void PrintGlassSGSheet(bool Selected);
    // Fills Count blocks on the summer sheet Summer, already begun, and, with
    // the autumn switch on, on its twin Autumn (deleted otherwise). As many
    // blocks go to a page as fit between field 1 and field MarkField; each
    // page carries its page title in TitleField, and a new page clears
    // fields 1 to LastField of all but its first block. Fill(season, item
    // index, block on the page) fills one block at its row offset.
    void blockPages(const QString& Summer, const QString& Autumn, int TitleField, int MarkField, int LastField,
                    std::int32_t Count, const std::function<void(std::int32_t, std::size_t, int)>& Fill);

    // Kinds 10 and 11: the heat-load calculation sheets
    // (clsExportPrintExcelBookCalcSheet.cpp).
    bool buildCalcSheetEntry(std::int32_t Kind, bool Selected);
    void PrintCalculationSheet(bool Selected);
    void Print24HourSheet(bool Selected);
    // Walks the rooms chosen for printing in collection order, in a summer
    // pass and, with the autumn switch on, an autumn pass, ten rooms to a
    // copy of the model sheet Title (its autumn twin in the autumn pass).
    // A room that has no slot with a system is skipped. Each room's first
    // slot goes on the page begun for the room, every further slot on a new
    // page (NewPage, then ClearRepeats). Slot(season, room, slot index) fills
    // and flushes the pages of one slot. Afterwards the model sheets are
    // deleted, or, when the last pass wrote no room, kept as one empty page.
    void perRoomSheets(const QString& Title, const std::function<void()>& ClearRepeats,
                       const std::function<void(std::int32_t, class clsRoom&, std::int32_t)>& Slot);
    // Places the next printed room on the copies of the model sheet Model,
    // m_roomsPerSheet rooms to a copy. While the current copy has room
    // (OnCopy below that, Printed above 0): a new page of it, cleared by
    // ClearRepeats, and the copy renamed for its rooms. Otherwise the current
    // copy ends (OnCopy back to 0) and a copy named for the room begins after
    // it, or after the model for the first room. BookError 9 when the model
    // sheet is missing.
    void nextRoomPlace(const QString& Model, std::int32_t Printed, std::int32_t& OnCopy,
                       const std::function<void()>& ClearRepeats);
    void Build24HourPage(std::int32_t Pass, class clsRoom& Room, std::int32_t Slot, const QString& ZoneList,
                         std::int32_t SeriesID, const QString& SystemName);
    void Set24HourOutdoorRows(std::int32_t Pass, const class clsRoom& Room);
    // The name of the system of a slot, "" when the tree has none.
    static QString seriesName(std::int32_t SeriesID);

    // Kinds 12, 13 and 15-21: load lists, templates, room input sheets and
    // infiltration (clsExportPrintExcelBookLists.cpp).
    bool buildListEntry(std::int32_t Kind, bool Selected);
    // Kind 13: the room-load list per system (summer, autumn twin).
    void PrintRoomLoadList(bool Selected);
    void BuildRoomLoadListSystem(std::int32_t Pass, class clsSeriesSet& System, const std::vector<std::int32_t>& RoomIDs,
                                 std::int32_t RowFirst, std::int32_t RowLast, bool& Flushed);
    // Kind 12: the heat-load summary per system with its branch of the tree.
    void PrintSystemSummary(bool Selected);
    // The sheets of a list by system: the model sheet of Kind in a summer
    // pass and, with the autumn switch on, its twin in an autumn pass (deleted
    // otherwise). With rooms and systems, Build(pass, system, room IDs, first
    // row, last row, flushed) runs for each system chosen for printing, the
    // rows being those of fields 11 and 100; without rooms the sheet's name
    // goes to field 211. A pass whose builds flushed no page flushes one.
    void systemListSheets(
        std::int32_t Kind, bool Selected,
        const std::function<void(std::int32_t, class clsSeriesSet&, const std::vector<std::int32_t>&, std::int32_t,
                                 std::int32_t, bool&)>& Build);
    void BuildSystemSummary(std::int32_t Season, class clsSeriesSet& SeriesSet, const std::vector<std::int32_t>& RoomIDs,
                            std::int32_t FirstRow, std::int32_t LastRow, bool& Flushed);
    // Kind 15: the common indoor-condition templates, two to a page.
    void PrintCommonConditions(bool Selected);
    // Kind 16: a registration page per printed room on copies of ten rooms.
    void PrintRoomRegistration(bool Selected);
    void BuildRoomRegistration(const class clsRoom& Room, std::int32_t GlassRows, std::int32_t ExteriorRows,
                               std::int32_t InteriorRows);
    // Kinds 17-20: the room lists (Kind picks the list).
    void PrintRoomList(std::int32_t Kind, bool Selected);
    // Kind 21: door and window infiltration rows of the rooms that use them.
    void PrintInfiltrationSheet(bool Selected);
    // The indoor-condition fields shared by kinds 15-19: Base 0 for a
    // template block, 100 for a room.
    void setConditionFields(const class clsRoomCondition& Condition, std::int32_t Base);
    // A room's own fields of kinds 16-19 at the current row.
    void setRoomFields(const class clsRoom& Room);
    // The adjoining-room or ground text of an interior wall entry (kinds 16
    // and 20); a null text for a kind that has none.
    QString adjoiningText(const class clsRoomWall& Entry, std::int32_t WallTypeID) const;

    BookPrinters* m_printers;
    std::unique_ptr<SystemBookPrinters> m_systemPrinters;
    QString m_templatePath;
    QDate m_today;

    PrintBookListener* m_listener = nullptr;
    ProgressBar* m_progress = nullptr;
    bool m_printOut = false;
    QString m_printerName;
    QString m_pdfFileName;
    // The sheets printed on the PDF printer, in the order printed.
    QStringList m_pdfSheets;
    std::int32_t m_roomsPerSheet = 10;

    std::unique_ptr<Book> m_book;
    std::unique_ptr<BookPageEngine> m_engine;
    std::unique_ptr<Book> m_finished;
    // The workbook being written and the sheets finished and written so far.
    std::unique_ptr<BookXlsxFile> m_file;
    std::set<const BookSheet*> m_finishedSheets;
    std::set<const BookSheet*> m_writtenSheets;
    bool m_keepBook = false;
    bool m_dropWritten = false;

    // Prepared for the builders.
    std::unique_ptr<clsDocumentGeneral> m_general;
    std::unique_ptr<clsHeatCalcFunctions> m_heatCalc;
    std::unique_ptr<clsLoadConditionData> m_loadConditionData;
    CodeDictionary m_directionNames;
    CodeDictionary m_holidayNames;
    CodeDictionary m_airConditioningModeNames;
    CodeDictionary m_draftMethodNames;
    CodeDictionary m_humanHeatNames;
    CodeDictionary m_adjoiningCoefficientNames;
    CodeDictionary m_adjoiningTempNames;
    std::array<CodeDictionary, 6> m_windowCodeNames;
    std::array<PrintHours, 2> m_printHours;
    QPageSize::PageSizeId m_paperSize = QPageSize::A4;
    std::array<double, 6> m_margins{};
    std::unique_ptr<BookScratchFolder> m_scratchFolder;
    QString m_tempPictureFile;
};
