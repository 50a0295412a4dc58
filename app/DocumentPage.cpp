#include "app/DocumentPage.h"

DocumentPage::DocumentPage(QWidget* parent)
    : QWidget(parent)
{
}

DocumentPage::~DocumentPage()
{
    // QWidget destroys the page's controls only after this, and closing the
    // window moves the focus out of them on the way: none of their signals
    // may reach the page any more, whose own part is gone by now.
    for (QObject* control : findChildren<QObject*>())
        disconnect(control, nullptr, this, nullptr);
}

QStringList DocumentPage::StoreAllItCan()
{
    bool cancel = false;
    DataUpdate(cancel);
    if (!cancel)
        return {};
    const QString name = windowTitle();
    return {name.isEmpty() ? QString::fromLatin1(metaObject()->className()) : name};
}
