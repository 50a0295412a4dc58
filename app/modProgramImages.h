#pragma once
// The main window's keyed image lists, filled from the program's own icon
// set (resources/icons, the Qt resources ":/icons/<name>.svg"), rendered at
// the size of the list on a transparent ground:
//
//   ilsToolButton  20 x 20  the toolbar buttons: "New|Open|Save|Print|Prop|
//                  Cut|Copy|Paste|Clear|Delete|InsertRow|Prev|Next|Preview|
//                  List|Report|設計条件|気象データ|人体発生熱|非空調室条件|
//                  窓ガラス壁体|共通室内条件|室|系統登録|負荷確認|ページ表示|
//                  リスト表示|EnterRight|EnterDown"
//   ilsBmpIcon16   16 x 16  trees, lists and grids: "ItemIcon|FolderClose|
//                  FolderOpen|ArrowLeft|ArrowRight|ArrowUp|ArrowDown|
//                  マスターデータ|日本地図|設計地点データ|設計条件2|計算条件|
//                  その他の設計データ|室内発熱|SheetData|窓ガラス|庇|外壁|屋根|
//                  ピロティ床|内壁|天井・床|地下壁|土間床|共通室内条件|室|系統|
//                  系統未設定|階|Prop|Reference|Preview|Information|
//                  Exclamation|Critical|Printer|PrintPage|PrintPageNot|
//                  Ascending|Descending|TriangleRight|TriangleLeft"
//
// in this order. Each list is cleared before it is filled; a picture that
// cannot be read is left out (its key is then missing), never drawn blank.

#include <QStringList>

class ImageList;

namespace modProgramImages {

inline constexpr int ToolButtonSize = 20;
inline constexpr int BmpIcon16Size = 16;

// The keys of the lists, in image order.
QStringList ToolButtonKeys();
QStringList BmpIcon16Keys();

void FillToolButtons(ImageList& List);
void FillBmpIcon16(ImageList& List);

} // namespace modProgramImages
