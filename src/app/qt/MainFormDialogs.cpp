// The colour combo of the standard tool bar and the palette buttons that open tag dialogs.
#include <QAction>
#include <QPointer>

#include "MainForm.h"
#include "ZovComboColor.h"
#include "app/SnipUtil.h"
#include "dialogs/ActiveXForm.h"
#include "dialogs/ButSubDlg.h"
#include "dialogs/CheckRadioDlg.h"
#include "dialogs/EditBoxDlg.h"
#include "dialogs/EmbedSoundDlg.h"
#include "dialogs/FormInfoDlg.h"
#include "dialogs/HorizLineDlg.h"
#include "dialogs/HyperlinkDlg.h"
#include "dialogs/IFrameDlg.h"
#include "dialogs/JavaAppletDlg.h"
#include "dialogs/ListCreatorDlg.h"
#include "dialogs/PictureDlg.h"
#include "dialogs/TableInfoDlg.h"
#include "dialogs/TextAreaDlg.h"
#include "editor/qt/CodeEditWidget.h"
#include "ui_MainForm.h"

namespace {

// A tag dialog is created on its first use and kept, so that it shows its last values again.
template <typename TDialog>
TDialog& Instance(QPointer<TDialog>& Global, QWidget* Owner)
{
    // A QPointer turns null by itself when its dialog is destroyed, so this test covers both the
    // first use and a dialog that has gone since; the caller never gets a dangling reference.
    // Owner matters only on the call that creates the dialog.
    if (!Global)
        Global = new TDialog(Owner);
    return *Global;
}

struct TNamedColor {
    const char* Name;
    TColor Color;
};

// The combo's colours in the order they are added; sorted by value once all are in.
const TNamedColor ComboColors[] = {
    {"Aqua", clAqua},        {"Black", clBlack},     {"Blue", clBlue},       {"Dark gray", clDkGray},
    {"Fuchsia", clFuchsia},  {"Gray", clGray},       {"Green", clGreen},     {"Lime", clLime},
    {"Light gray", clLtGray}, {"Maroon", clMaroon},  {"Navy", clNavy},       {"Olive", clOlive},
    {"Purple", clPurple},    {"Red", clRed},         {"Silver", clSilver},   {"Teal", clTeal},
    {"White", clWhite},      {"Yellow", clYellow},
};
// Colours given as "#RRGGBB" text; FillColorCombo converts each with HtmlToColor, so that both
// tables end up as the same kind of entry and sort together.
const char* const HtmlComboColors[][2] = {
    {"Light red", "#FF8080"},  {"Pink", "#FF80C0"},       {"Light yellow", "#FFFF80"}, {"Brown", "#804040"},
    {"Orange", "#FF8040"},     {"Light green", "#80FF80"}, {"Dark green", "#004000"},  {"Light blue", "#80FFFF"},
    {"Blue grey", "#0080C0"},  {"Light purple", "#8080FF"},
};
// ZovComboColorChange recognises this entry by the "..." in its text, not by its colour. The dots
// have to stay, and no named colour may contain them.
constexpr const char* SCustomColor = " Custom...";

}  // namespace

// Binds each palette action to its handler through one table. A further dialog button needs a row
// here and a handler without parameters or result.
void TfrmEditor::ConnectTagDialogs()
{
    struct TBinding {
        QAction* Action;
        void (TfrmEditor::*Handler)();
    };
    for (const TBinding& b : {
             TBinding{ui->tbtnHyperlink, &TfrmEditor::tbtnHyperlinkClick},
             TBinding{ui->tbtnImage, &TfrmEditor::tbtnImageClick},
             TBinding{ui->tbtnHorizontal, &TfrmEditor::tbtnHorizontalClick},
             TBinding{ui->tbtnJava, &TfrmEditor::tbtnJavaClick},
             TBinding{ui->tbtnIFrame, &TfrmEditor::tbtnIFrameClick},
             TBinding{ui->tbtnSound, &TfrmEditor::tbtnSoundClick},
             TBinding{ui->tbtnActiveX, &TfrmEditor::tbtnActiveXClick},
             TBinding{ui->tbtnForm, &TfrmEditor::tbtnFormClick},
             TBinding{ui->tbtnButton, &TfrmEditor::tbtnButtonClick},
             TBinding{ui->tbtnSubmit, &TfrmEditor::tbtnSubmitClick},
             TBinding{ui->tbtnReset, &TfrmEditor::tbtnResetClick},
             TBinding{ui->tbtnEdit, &TfrmEditor::tbtnEditClick},
             TBinding{ui->tbtnPassword, &TfrmEditor::tbtnPasswordClick},
             TBinding{ui->tbtnText, &TfrmEditor::tbtnTextClick},
             TBinding{ui->tbtnCheckbox, &TfrmEditor::tbtnCheckboxClick},
             TBinding{ui->tbtnRadiobutton, &TfrmEditor::tbtnRadiobuttonClick},
             TBinding{ui->tbtnTable, &TfrmEditor::tbtnTableClick},
             TBinding{ui->tbtnQList, &TfrmEditor::tbtnQListClick},
         }) {
        // The pointer is copied because b refers to an element of the loop's temporary list, which
        // is gone long before the action is triggered; capturing b by reference would dangle.
        const auto handler = b.Handler;
        b.Action->setEnabled(true);
        connect(b.Action, &QAction::triggered, this, [this, handler] { Guard([&] { (this->*handler)(); }); });
    }
    // Picking the item already selected inserts its colour again.
    connect(ZovComboColor, &QComboBox::activated, this, [this] { Guard([&] { ZovComboColorChange(); }); });
}

// ---- the colour combo --------------------------------------------------------------------------

void TfrmEditor::FillColorCombo()
{
    // Sorting stays off while the entries go in, and the switch to ccsColor at the end orders the
    // full list.
    ZovComboColor->SetSortBy(ccsUnsorted);
    for (const TNamedColor& color : ComboColors)
        ZovComboColor->AddColor(color.Name, color.Color);
    for (const auto& color : HtmlComboColors)
        ZovComboColor->AddColor(color[0], HtmlToColor(color[1]));
    // clNone only fills the colour slot of this entry; it never reaches a document, because the
    // colour dialog's answer replaces it or nothing is inserted.
    ZovComboColor->AddColor(SCustomColor, clNone);
    ZovComboColor->SetSortBy(ccsColor);
}

// Turns the picked entry into text for the document: "Orange", stored from "#FF8040", is inserted
// as "#FF8040". The custom entry first runs the colour dialog, and cancelling that leaves the
// document untouched.
void TfrmEditor::ZovComboColorChange()
{
    bool ok = true;
    // The hex digits come without the "#", which is added when pasting. For the custom entry this
    // value is provisional.
    std::string hex = ColorToHtml(ZovComboColor->GetSelectedColor());
    if (ZovComboColor->currentText().contains(QStringLiteral("..."))) {
        const std::optional<TColor> color = Dialogs().ChooseColor(FLastCustomColor);
        ok = color.has_value();
        if (color) {
            // Remembered only when a colour was confirmed, and even if no document is open to
            // receive it; a cancelled dialog keeps the previous starting colour.
            FLastCustomColor = *color;
            hex = ColorToHtml(*color);
        }
    }
    // Looked up after the colour dialog has closed, so the colour goes to the document that is
    // current at that moment.
    CodeEditWidget* widget = CurrentEditorWidget();
    if (!widget || !ok)
        return;
    // Straight into the document, as one undoable paste: the clipboard keeps what it holds.
    widget->Editor().PasteText("#" + hex);
    // Picking from the combo took the focus away from the text; this returns it so that typing can
    // go on.
    widget->setFocus();
}

// ---- tag dialogs -------------------------------------------------------------------------------

void TfrmEditor::RunTagDialog(TTagDialog& Dialog)
{
    // Any result but mrOk leaves the document as it is. On Ok the whole text is passed as the
    // opening part with an empty closing part, so selected text ends up behind the inserted tag
    // instead of inside it. Without a document the dialog still appears, but InsertTag does
    // nothing.
    if (Dialog.ShowModal() != TTagDialog::mrOk)
        return;
    // What the user typed is text, never a marker: a "|" in a URL or a script stays.
    InsertTag(TTagPieces{{Dialog.BuildTag(), true}}, TTagPieces{});
}

void TfrmEditor::tbtnHyperlinkClick() { RunTagDialog(Instance(HyperlinkDlg, this)); }

void TfrmEditor::tbtnImageClick()
{
    // The dialog outlives the click, so its document path is set again each time; otherwise it
    // would keep the path of an earlier tab. The path is empty when there is no tab (index -1) or
    // the document is untitled.
    TPictureDlg& dialog = Instance(PictureDlg, this);
    const int index = ui->pgctlEditor->currentIndex();
    dialog.DocumentPath = index >= 0 ? DocumentPath(index) : std::string();
    RunTagDialog(dialog);
}

void TfrmEditor::tbtnHorizontalClick() { RunTagDialog(Instance(HorizLineDlg, this)); }

void TfrmEditor::tbtnJavaClick() { RunTagDialog(Instance(JavaAppletDlg, this)); }

void TfrmEditor::tbtnIFrameClick() { RunTagDialog(Instance(IFrameDlg, this)); }

void TfrmEditor::tbtnSoundClick() { RunTagDialog(Instance(EmbedSoundDlg, this)); }

void TfrmEditor::tbtnActiveXClick() { RunTagDialog(Instance(frmActiveX, this)); }

void TfrmEditor::tbtnFormClick() { RunTagDialog(Instance(FormInfoDlg, this)); }

// Button, Submit and Reset share one dialog object. Each handler has to set its mode before
// showing it, as the dialog may still be in the mode of the last button used.
void TfrmEditor::tbtnButtonClick()
{
    TButSubDlg& dialog = Instance(ButSubDlg, this);
    dialog.SetButtonMode();
    RunTagDialog(dialog);
}

void TfrmEditor::tbtnSubmitClick()
{
    TButSubDlg& dialog = Instance(ButSubDlg, this);
    dialog.SetSubmitMode();
    RunTagDialog(dialog);
}

void TfrmEditor::tbtnResetClick()
{
    TButSubDlg& dialog = Instance(ButSubDlg, this);
    dialog.SetResetMode();
    RunTagDialog(dialog);
}

void TfrmEditor::tbtnEditClick()
{
    // The same object serves the password button, so Mode is written on every click: 0 here, 1
    // there.
    TEditBoxDlg& dialog = Instance(EditBoxDlg, this);
    dialog.Mode = 0;
    RunTagDialog(dialog);
}

void TfrmEditor::tbtnPasswordClick()
{
    TEditBoxDlg& dialog = Instance(EditBoxDlg, this);
    dialog.Mode = 1;
    RunTagDialog(dialog);
}

void TfrmEditor::tbtnTextClick() { RunTagDialog(Instance(TextAreaDlg, this)); }

void TfrmEditor::tbtnCheckboxClick()
{
    // Shared with the radio button handler; the mode is chosen before RunTagDialog, which both
    // shows the dialog and builds the tag from it.
    TCheckRadioDlg& dialog = Instance(CheckRadioDlg, this);
    dialog.SetCheckboxMode();
    RunTagDialog(dialog);
}

void TfrmEditor::tbtnRadiobuttonClick()
{
    TCheckRadioDlg& dialog = Instance(CheckRadioDlg, this);
    dialog.SetRadioMode();
    RunTagDialog(dialog);
}

void TfrmEditor::tbtnTableClick() { RunTagDialog(Instance(TableInfoDlg, this)); }

// Nothing is preset here: the list dialog has a single use, so it opens just as it was last left.
void TfrmEditor::tbtnQListClick() { RunTagDialog(Instance(ListCreatorDlg, this)); }
