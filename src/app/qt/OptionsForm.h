#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/OptionsSettings.h"
#include "app/UserPalette.h"
#include "platform/Font.h"

class CodeEditWidget;
class QAbstractButton;
class QMenu;
class QTreeWidgetItem;
class TCustomCodeEdit;
class TCustomHighlighter;
class TfrmEditor;
class THighlighterAttributes;
class TKIVColorGrid;
namespace Ui {
class TfrmOptions;
}

// The Options dialog: the start-up and loading switches, the editor's look shown live in a
// preview editor, the HTML highlighter's attribute colours and styles, colour schemes and the
// completion word list.
//
// Every value lives in a control or in the preview until OK writes the settings file and stores
// the highlighter's colours in the registry; Cancel writes nothing. The attributes edited are the
// main window's own HTML highlighter's, so a change shows at once in the preview and in every open
// document; a Cancel takes it back.
// Showing stored values runs none of the live handlers.
//
// The dialog is shown modally by the main window's Options item and freed when it closes; the
// owner applies the settings again afterwards.
class TfrmOptions : public QDialog {
    Q_OBJECT

public:
    explicit TfrmOptions(TfrmEditor& Owner);
    ~TfrmOptions() override;

    TCustomCodeEdit& Preview() const;
    CodeEditWidget* PreviewWidget() const;
    // The highlighter the preview shows and the attribute editor edits.
    TCustomHighlighter* PreviewHighlighter() const;

    // ---- handlers bound by the form ------------------------------------------------------------
    void FormCreate();
    void btnOkClick();
    void btnCancelClick();
    void btnAssociateClick();
    void btnFontClick();
    void inpRightEdgeChange();
    void cgEditorBackgroundChange();
    void cgGutterColorChange();
    void inpGutterWidthChange();
    void cbxLineNumbersClick();
    void cgSelectionChange();

    // ---- preview and attributes ----------------------------------------------------------------
    void FillPreview();
    void FillAttributeList();
    void ApplyBackgroundToAttributes();
    void cbxAttrSelectChange();
    void AttributeChange();

    // ---- colour schemes ------------------------------------------------------------------------
    void LoadColorSchemes();
    void cboQuickColorsChange();
    void ApplyColorScheme();
    void btnSaveSchemeClick();

    // ---- the Components page (OptionsFormComponents.cpp) ---------------------------------------
    // The user palette file's pages and the selected page's buttons. Every change is written to
    // the file at once and the main window's user palette is built again; OK and Cancel do not
    // touch them.
    void PageControl1Change();
    void LoadComponentPages();
    // Writes the listed buttons as the selected page, then builds the user palette again.
    void SaveComponentPage();
    void lbxPagesClick();
    void lbxPagesDblClick();
    void pmnuPagesPopup();
    void pmnuPagesAddClick();
    void pmnuPagesRenameClick();
    void pmnuPagesDeleteClick();
    void pmnuComponentsPopup();
    void Add1Click();
    void Edit1Click();
    void Delete1Click();
    void lvButtonsDblClick();

    // Closing the dialog any other way than with OK takes the attribute changes back.
    void done(int Result) override;

protected:
    void showEvent(QShowEvent* E) override;

private:
    // Runs a handler; a failure is shown in a message box and goes no further (so a failed OK
    // leaves the dialog open).
    void Guard(const std::function<void()>& Handler);
    void ConnectHandlers();
    void SetupPreview();
    // The preview's look, the defaults of the look keys.
    TEditorLook PreviewLook() const;
    void ShowSettings(const TOptionsSettings& Settings);
    void ShowGrids();
    // What OK writes: the controls and the preview as they stand.
    TOptionsSettings CollectSettings() const;
    int FixTagsItem() const;
    void SetFixTagsItem(int Item);
    // Selects the attribute-list item named Name (case ignored) and shows that attribute; false
    // when there is none.
    bool SelectAttribute(const std::string& Name);
    TFontStyles StyleBoxes() const;

    // The Components page.
    void ConnectComponentsPage();
    std::vector<std::string> ListedPages() const;
    // The page and the button the user picked: the selected ones (none while nothing is selected,
    // whatever item the keyboard focus stands on).
    int SelectedPageIndex() const;
    std::string SelectedPage() const;
    QTreeWidgetItem* SelectedButton() const;
    std::vector<TPaletteButton> ListedButtons() const;
    void ShowButton(QTreeWidgetItem* Item, const TPaletteButton& Button);
    // Runs the item editor on Button; false when it was cancelled.
    bool EditComponent(TPaletteButton& Button);
    // Shows why a caption cannot be used; false then.
    bool CaptionUsable(const std::string& Caption, int Index);
    // Writes the listed buttons as the selected page, erasing Erased too (a page's old caption)
    // in the same replacement of the file.
    void WriteComponentPage(const std::optional<std::string>& Erased);
    void SelectPage(int Index);
    QMenu* pmnuPages = nullptr;
    QMenu* pmnuComponents = nullptr;

    std::unique_ptr<Ui::TfrmOptions> ui;
    TfrmEditor& FOwner;
    // The highlighter's attributes as the dialog found them, which a Cancel puts back: without
    // stored colours (at first start) nothing else would.
    std::vector<std::unique_ptr<THighlighterAttributes>> FAttributesAtOpening;
};

// The Options dialog while it is open; none otherwise.
extern TfrmOptions* frmOptions;
