/*
 * Turns a page number into a new page object that the caller owns; it does not call Load() itself.
 */
#include "app/DocumentPageFactory.h"

#include "app/DocumentPage.h"
#include "output/frm負荷確認.h"
#include "pages/conditions/frm共通室内条件.h"
#include "pages/constructions/frm窓ガラス壁体.h"
#include "pages/data/frm屋内データ.h"
#include "pages/data/frm系統登録.h"
#include "pages/design/frm設計条件.h"
#include "pages/rooms/frm室登録.h"

// With a parent the page is also a Qt child, so the returned pointer must be released or destroyed
// before the parent deletes its children.
std::unique_ptr<DocumentPage> DocumentPageFactory::Create(int PageType, QWidget* parent)
{
    // One line per page.
    switch (PageType) {
    case 1: case 2: return frm設計条件::Create(PageType, parent);
    case 3: return std::make_unique<frm屋内データ>(parent);
    case 4: return std::make_unique<frm窓ガラス壁体>(parent);
    case 5: return std::make_unique<frm共通室内条件>(parent);
    case 6: return std::make_unique<frm室登録>(parent);
    case 7: return std::make_unique<frm系統登録>(parent);
    case 8: return std::make_unique<frm負荷確認>(parent);
    default: return nullptr;
    }
}
