#include "app/DocumentPage.h"

DocumentPage::DocumentPage(QWidget* parent)
    : QWidget(parent)
{
}

DocumentPage::~DocumentPage() = default;
