#pragma once
// The options dialog "オプション": the user's options on three tabs.
//
// - "全般": clearing the recent-file list (at once, after a Yes/No question),
//   the standard project folder (DocumentFolder, key Option; default the
//   user's documents folder) with a browse button, the master-data and the
//   material-picture folders shown read-only (MasterDatasFolder of the
//   per-user key Setup, MaterialPicturesFolder of the machine-wide key
//   Setup; default the program folder), and the text appended to output
//   workbook names (ExcelFileNameAddText, key Option; default " 熱負荷計算書").
// - "色": the colour tree "シート色" with the five designs the user sets
//   (designs 1, 6, 3, 4, 5 in this order), the colour dialog for the
//   selected design and a reset to the default colours.
// - "壁体記号形式": the grid of the nine default symbols of new constructions.
//
// Everything but clearing the recent files works on copies and takes effect
// only with OK: OK stores DocumentFolder and ExcelFileNameAddText, copies the
// working colours (only the colour; the two numbers of a design are kept)
// and the nine symbols (unchanged, empty ones too) into the program's option
// state and writes it (modProjectModule::SaveOptions). OK is refused, with a
// message, while the appended text holds a character that cannot stand in a
// file name (path separators, : * ? " < > | and control characters). A
// standard project folder entered that is no folder is stored only after a
// Yes/No question that says so (the open and save dialogs would start in the
// home folder); No leaves the dialog open on the folder box. Cancel, Esc and
// the close box only hide the dialog.
//
// The opener: create, set SelectedTab (1-3), exec() with the main window as
// parent; afterwards ColorChanged (true after OK, changed colours or not)
// tells it to re-colour the open page, and SelectedTab is the tab to open
// with next time.
//
// Help contexts: 82 at load, 83 / 85 / 87 for the tabs. Keys: Ctrl+X, Ctrl+C,
// Ctrl+V, Delete and F2 run the edit command on the grid or text box when it
// is possible there (in the grid on cells only: its nine rows are the nine
// construction kinds, so rows are never inserted, deleted or pasted);
// Ctrl+PageUp / Ctrl+PageDown select the previous / next tab without
// wrapping. Enter belongs to the grid while it has the focus and opens the
// colour dialog while the colour tree has it; elsewhere it is OK.
//
// The folder chooser is modBrowseForFolder's; the colour dialog and the
// clearing of the recent files can be replaced (tests, the main window).

#include "ui/modProjectModuleWidgets.h"

#include <QDialog>
#include <QMap>

#include <functional>
#include <optional>

class FlexGrid;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class clsEditManager;

// Without the meta-object macro: moc cannot read the class's name, and the
// dialog has no signals or slots of its own.
class frmオプション : public QDialog
{
public:
    // Shows a colour dialog at Color (RGB, red in the low byte); the chosen
    // colour, or nullopt when cancelled.
    using ColorChooser = std::function<std::optional<std::int32_t>(QWidget* Owner, std::int32_t Color)>;
    // Clears the recent-file list.
    using RecentFilesClear = std::function<void()>;

    explicit frmオプション(QWidget* parent = nullptr);
    ~frmオプション() override;

    // True after OK.
    bool ColorChanged() const { return m_ok; }
    // The tab shown, 1-3.
    int SelectedTab() const;
    void setSelectedTab(int Tab);

    // Defaults: QColorDialog; clsRegistry::FileHistoryClear of the program's
    // settings.
    void setColorChooser(ColorChooser Chooser) { m_colorChooser = std::move(Chooser); }
    void setRecentFilesClear(RecentFilesClear Clear) { m_recentFilesClear = std::move(Clear); }

    // The design numbers of the colour tree in its order, and their captions.
    static const QList<int>& TreeDesignNumbers();

    // The characters that cannot stand in the appended text; "" when it is
    // fit for a file name.
    static QString FileNameRefusedCharacters(const QString& Text);
    // The question asked on OK about a standard project folder that is no
    // folder (missing, or a file): the open and save dialogs would start in
    // the home folder instead. "" for a folder (or an empty text).
    static QString DocumentFolderProblem(const QString& Folder);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void hideEvent(QHideEvent* Event) override;

private:
    void buildGeneralPage(QWidget* Page);
    void buildColorPage(QWidget* Page);
    void buildWallNamePage(QWidget* Page);
    void LoadSettings();
    bool SaveSettings();
    bool DocumentFolderAccepted();
    void tabChanged(int Index);
    void browseFolder();
    void clearRecentFiles();
    void changeColor();
    void resetColors();
    void designNodeSelected();
    void updateDefaultButton(QWidget* Focused);
    bool handleKey(int Key, Qt::KeyboardModifiers Modifiers);
    QIcon designIcon(std::int32_t Color) const;
    int selectedDesign() const;
    void redrawDesign(int DesignNumber);

    bool m_ok = false;
    // The standard project folder as loaded.
    QString m_loadedDocumentFolder;
    // The working colour designs by design number.
    QMap<int, modProjectModule::ObjectDesign> m_designs;
    ColorChooser m_colorChooser;
    RecentFilesClear m_recentFilesClear;
    clsEditManager* m_editManager = nullptr;

    QTabWidget* tabPage = nullptr;
    QPushButton* cmdHistryFileClear = nullptr;
    QLineEdit* txtFolder[3] = {};
    QPushButton* cmdFolderRef = nullptr;
    QLineEdit* txtExcelFileNameAddText = nullptr;
    QTreeWidget* tvwDesign = nullptr;
    QTreeWidgetItem* m_root = nullptr;
    QPushButton* cmdDesign = nullptr;
    QPushButton* cmdResetColors = nullptr;
    FlexGrid* fgWallDefaultName = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};
