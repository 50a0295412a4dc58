#pragma once
// What the program does to a freshly created document before the user sees
// its first computed loads, for tests that start from the shipped data files
// while the windows that do it are not at hand: File > New fills the new
// document's reference tables, and the design-conditions page, opened on the
// new document and left again, applies the weather district and stores the
// district's climate data as the document's own (DataID 0).
//
// Both work on the open tables of the data files exactly as the window code
// does: clones of the shared recordsets, the index "Main", the same seeks,
// the same copies and the same texts (a grid cell is represented by the text
// the window would put into it).

#include <QString>

#include <cstdint>

class clsDataDocument;
class clsDataMaster;
class clsDataUser;

namespace newdocument {

// File > New, after the template was opened as the new open document: the
// creation date; 一般データ from the master data (IDs kept); 人体発生熱 and
// the two tables of unconditioned rooms from the master data (IDs kept),
// then from the user data (new IDs); the heat schedules of the master data
// followed by the user's, saved into the document. The document's change
// recording is off meanwhile, so the document stays unmodified.
void InitNewDocument(clsDataDocument& Document, clsDataMaster& Master, clsDataUser& User);

// What a first visit of the design-conditions page leaves in the document:
// the page loads the stored design conditions; when no weather district is
// stored yet (general item 102 empty or not a district of the master data),
// it applies the district LastAreaPointID (the registry value
// "LastAreaPointID", 13000 on a fresh installation), selecting its seven
// reference data sets and loading them into the page (design temperatures
// with the calculation type and data type stored in the document); leaving
// the page then stores every design condition, the ETD correction items and
// the seven families' data under DataID 0 (the caller then flags every
// room, as the page does). When a district is stored and nothing was
// edited, leaving the page stores only the two tab items.
//
// Returns whether the design conditions were stored.
bool VisitDesignPage(clsDataDocument& Document, clsDataMaster& Master, clsDataUser& User,
                     std::int32_t LastAreaPointID = 13000);

} // namespace newdocument
