#pragma once
// Filling a new project document before the user sees it: its creation date
// and its reference tables for indoor data and heat schedules, first from
// the master data and then from the user's own data.
//
// - Information: CreateDate of the first row = today (date only).
// - 一般データ: every master row, every same-named field, ID included.
// - 人体発生熱, 非空調室条件_隣室温度差係数, 非空調室条件_隣室温度: every
//   master row (ID included), then every user row without its ID (the
//   document numbers it), in the order of each source's index "Main".
// - The heat schedules of the master data followed by the user's (each
//   appended schedule a copy with a new ID), saved into the document's two
//   schedule tables.
// The document's change recording is off meanwhile, so the document stays
// unmodified; it is switched on again whatever happens. Errors of the table
// engine reach the caller, which discards the half-filled document.

class DaoRecordset;
class clsDataDocument;
class clsDataMaster;
class clsDataUser;

namespace modNewDocument {

// Without user data only the master rows are copied.
void InitNewDocument(clsDataDocument& Document, clsDataMaster& Master, clsDataUser* User);

// Copies into Dest's current record every field of Source's current record
// whose name is not exactly "ID" and that Dest also has (names compared
// exactly, case counts). The caller opens and commits Dest's record.
void CopyRecordFields(const DaoRecordset& Source, const DaoRecordset& Dest);

} // namespace modNewDocument
