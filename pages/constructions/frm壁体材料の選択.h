#pragma once
// The wall-material picker (title "壁体材料の選択"): the wall materials of the
// master data ("標準") and of the user's data ("ユーザー", only while the
// user data holds materials) on two tabs, each material shown with its
// material number (clsWallMaterialList). The constructions page uses it
// modally from the material cell of its layer grid, singly or in continuous
// mode ("設定して次へ"), and as a hidden look-up between material numbers
// and the (BelongID, MaterialID) pair a layer stores.
//
// Calling order: CurrentSourceList, then SelectMaterial, ContainsMaterial,
// MaterialID, MaterialNumber, MaterialCount; FindMaterialByNumber sets the
// current list itself. The window writes nothing: OK raises Regist with the
// chosen number and, in continuous mode, EnabledMoveNext and MoveNext; the
// owner stores. OK outside continuous mode and Cancel hide the window; a
// close request acts as Cancel. The window keeps its placement ("Window")
// and the column layout ("SourceList") under the key "壁体材料の選択".

#include "model/WallLayerData.h"
#include "pages/constructions/clsWallMaterialList.h"

#include <QDialog>
#include <QIcon>

#include <cstdint>
#include <functional>

class QPushButton;
class QTabBar;
class QTreeWidget;

class frm壁体材料の選択 : public QDialog
{
public:
    explicit frm壁体材料の選択(QWidget* Owner = nullptr);
    ~frm壁体材料の選択() override;

    // Events for the owner.
    std::function<void(std::int32_t Number)> Regist;
    std::function<void(bool& CanMove)> EnabledMoveNext;
    std::function<void()> MoveNext;

    void SetCurrentSourceList(std::int32_t BelongID);
    std::int32_t CurrentSourceList() const { return m_currentList; }
    bool HasSourceList(std::int32_t BelongID) const;
    void SelectMaterial(std::int32_t MaterialID);
    bool ContainsMaterial(std::int32_t MaterialID) const;
    std::int32_t MaterialID() const;
    std::int32_t MaterialNumber() const;
    std::int32_t MaterialCount() const;
    bool FindMaterialByNumber(std::int32_t Number, WallLayerData& Layer);
    bool ContinuousMode() const { return m_continuous; }
    void SetContinuousMode(bool Value);
    bool OK() const { return m_ok; }

    const clsWallMaterialList& Materials() const { return m_materials; }

    // The controls, for the page's tests and the gallery.
    QTabBar* tabPageSourceList = nullptr;
    QTreeWidget* lvwSourceList[2] = {nullptr, nullptr};
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void OkClick();
    void CancelClick();
    // The digit type-ahead of a list (also taken from key presses).
    void SelectByDigit(QChar Digit);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void reject() override;

private:
    static QIcon materialIcon(const QString& PictureFileTitle);
    void fillLists();
    void applyTab(int Index);
    QTreeWidget* currentListView() const;

    clsWallMaterialList m_materials;
    std::int32_t m_currentList = 0;
    bool m_ok = false;
    bool m_continuous = false;
    bool m_pendingActivation = true;
    bool m_fallback = false;
};
