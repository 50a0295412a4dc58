/*
 * Builds the system tree of the shared picker dialog by recursion over the flat collection, using
 * each system's parent ID. Settings and buttons follow once the tree is complete.
 */
#include "output/frm印刷系統指定.h"

#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <functional>

frm印刷系統指定::frm印刷系統指定(QWidget* parent, const clsSeriesSets* Systems)
    : PrintPickerDialog(parent, QStringLiteral("出力系統指定"), 74, {QStringLiteral("系統")})
{
    setObjectName(QStringLiteral("frm印刷系統指定"));
    List()->setRootIsDecorated(true);
    List()->setHeaderHidden(true);
    if (Systems) {
        const QIcon icon = SharedIcon(QStringLiteral("系統"));
        // Depth first, each level in collection order. A parent chain that
        // loops back never reaches a root and is left out rather than
        // followed for ever.
        std::function<void(QTreeWidgetItem*, std::int32_t, int)> fill = [&](QTreeWidgetItem* parent,
                                                                           std::int32_t parentID, int depth) {
            // Bounds the recursion: with 3 systems the deepest node has depth 2, and the search
            // for its children runs at depth 3 and finds none.
            if (depth > Systems->Count())
                return;
            for (const auto& s : *Systems) {
                const bool root = !Systems->Item(s->ParentID());
                // The top call takes only roots. Below it, system 2 with parent 1 is added under
                // the node of system 1.
                if (parent ? (!root && s->ParentID() == parentID) : root) {
                    QTreeWidgetItem* node = AddEntry(s->ID(), {s->Name()}, parent);
                    node->setIcon(0, icon);
                    fill(node, s->ID(), depth + 1);
                    node->setExpanded(true);
                }
            }
        };
        fill(nullptr, 0, 0);
        if (List()->topLevelItemCount() > 0)
            List()->setCurrentItem(List()->topLevelItem(0));
    }
    RestoreSettings(false);
    UpdateButtons();
}
