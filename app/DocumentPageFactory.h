#pragma once
// Creates the window of a document page by its number (1-8):
// 1 and 2 the design-conditions window in mode 1 or 2, 3 indoor data,
// 4 window glass and walls, 5 common indoor conditions, 6 rooms, 7 systems,
// 8 load check. A page whose window is not built yet is a plain placeholder
// page that says so. nullptr for a number outside 1-8.

#include <memory>

class DocumentPage;
class QWidget;

namespace DocumentPageFactory {

std::unique_ptr<DocumentPage> Create(int PageType, QWidget* parent = nullptr);

} // namespace DocumentPageFactory
