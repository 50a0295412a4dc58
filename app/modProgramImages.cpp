/*
 * Turns two fixed tables of key and icon name into keyed image lists, drawing SVG resources into
 * square bitmaps. Each table is the single source for both the list of keys and the pictures, so
 * the two keep the same order. The public functions only pick a table and a size; the templates
 * keysOf and fill do the work. No state is kept between calls, and the key functions need no
 * filled list.
 */
#include "app/modProgramImages.h"

#include "platform/ImageList.h"

#include <QPainter>
#include <QSvgRenderer>

#include <utility>

namespace modProgramImages {

namespace {

using Entry = std::pair<const char*, const char*>; // key, file under :/icons

const Entry kToolButtons[] = {
    {"New", "cmd-new"},
    {"Open", "cmd-open"},
    {"Save", "cmd-save"},
    {"Print", "cmd-print"},
    {"Prop", "cmd-prop"},
    {"Cut", "cmd-cut"},
    {"Copy", "cmd-copy"},
    {"Paste", "cmd-paste"},
    {"Clear", "cmd-clear"},
    {"Delete", "cmd-delete"},
    {"InsertRow", "cmd-insertrow"},
    {"Prev", "cmd-prev"},
    {"Next", "cmd-next"},
    {"Preview", "cmd-preview"},
    {"List", "cmd-list"},
    {"Report", "cmd-report"},
    {"設計条件", "page-design"},
    {"気象データ", "page-weather"},
    {"人体発生熱", "page-human"},
    {"非空調室条件", "page-indoor"},
    {"窓ガラス壁体", "page-constructions"},
    {"共通室内条件", "page-common"},
    {"室", "page-rooms"},
    {"系統登録", "page-systems"},
    {"負荷確認", "page-loads"},
    {"ページ表示", "view-page"},
    {"リスト表示", "view-list"},
    {"EnterRight", "enter-right"},
    {"EnterDown", "enter-down"},
};

// Some keys, such as "Prop" and "室", also stand in the toolbar table with another picture
// ("small-prop" here, "cmd-prop" there), so a key has a meaning only together with its list.
const Entry kBmpIcon16[] = {
    {"ItemIcon", "item-icon"},
    {"FolderClose", "small-folder-close"},
    {"FolderOpen", "small-folder-open"},
    {"ArrowLeft", "small-arrow-left"},
    {"ArrowRight", "small-arrow-right"},
    {"ArrowUp", "small-arrow-up"},
    {"ArrowDown", "small-arrow-down"},
    {"マスターデータ", "small-master-data"},
    {"日本地図", "small-japan-map"},
    {"設計地点データ", "small-design-site"},
    {"設計条件2", "small-design-conditions"},
    {"計算条件", "small-calc-conditions"},
    {"その他の設計データ", "small-other-design-data"},
    {"室内発熱", "small-indoor-heat"},
    {"SheetData", "small-sheet-data"},
    {"窓ガラス", "walltype-window-glass"},
    {"庇", "walltype-eaves"},
    {"外壁", "walltype-outer-wall"},
    {"屋根", "walltype-roof"},
    {"ピロティ床", "walltype-piloti-floor"},
    {"内壁", "walltype-inner-wall"},
    {"天井・床", "walltype-ceiling-floor"},
    {"地下壁", "walltype-underground-wall"},
    {"土間床", "walltype-slab-on-grade"},
    {"共通室内条件", "small-common-conditions"},
    {"室", "small-room"},
    {"系統", "small-system"},
    {"系統未設定", "small-system-unset"},
    {"階", "small-floor"},
    {"Prop", "small-prop"},
    {"Reference", "small-reference"},
    {"Preview", "small-preview"},
    {"Information", "small-information"},
    {"Exclamation", "small-exclamation"},
    {"Critical", "small-critical"},
    {"Printer", "small-printer"},
    {"PrintPage", "small-print-page"},
    {"PrintPageNot", "small-print-page-not"},
    {"Ascending", "small-ascending"},
    {"Descending", "small-descending"},
    {"TriangleRight", "small-triangle-right"},
    {"TriangleLeft", "small-triangle-left"},
};

// N is deduced from the array, so a new table row needs no count changed elsewhere.
template <size_t N>
QStringList keysOf(const Entry (&Entries)[N])
{
    QStringList keys;
    for (const Entry& e : Entries)
        keys << QString::fromUtf8(e.first);
    return keys;
}

template <size_t N>
void fill(ImageList& List, const Entry (&Entries)[N], int Size)
{
    // Starting from an empty list keeps a second call from adding the same keys again.
    List.Clear();
    List.setImageWidth(Size);
    List.setImageHeight(Size);
    // The pictures carry their own transparency.
    List.setUseMaskColor(false);
    for (const Entry& e : Entries) {
        QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(e.second)));
        // Skipping moves later pictures up: without "cmd-open", "Save" is added second although it
        // is the third key. Look pictures up by key, not by position in the key list.
        if (!renderer.isValid())
            continue;
        QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels, which would show wherever the icon paints
        // nothing.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, Size, Size));
        // Drawing must be finished before the image is handed to the list.
        painter.end();
        List.Add(QString::fromUtf8(e.first), image);
    }
}

} // namespace

QStringList ToolButtonKeys()
{
    return keysOf(kToolButtons);
}

// Read from the table, so a key is listed even when its picture could not be loaded.
QStringList BmpIcon16Keys()
{
    return keysOf(kBmpIcon16);
}

void FillToolButtons(ImageList& List)
{
    fill(List, kToolButtons, ToolButtonSize);
}

void FillBmpIcon16(ImageList& List)
{
    fill(List, kBmpIcon16, BmpIcon16Size);
}

} // namespace modProgramImages
