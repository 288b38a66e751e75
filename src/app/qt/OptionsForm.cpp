/*
 * Runs the options dialog, where editor settings, colours and colour schemes are tried on a
 * preview before they are kept. Opening reads the settings file into the controls and the preview,
 * then gives the preview the main window's own HTML highlighter. Because that highlighter is
 * shared, attribute edits act on it at once, and a copy taken at opening lets any exit other than
 * OK put them back. The other settings stay within the dialog until OK collects them, writes the
 * file and then stores the highlighter's colours. Code that fills controls blocks their signals,
 * and calls the matching handler itself where its effect is wanted.
 */
#include "OptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>

#include "KIVColorGrid.h"
#include "MainForm.h"
#include "ShowErrors.h"
#include "app/ColorGridTable.h"
#include "app/ColorScheme.h"
#include "app/HighlighterChoice.h"
#include "app/IniFontFile.h"
#include "app/PreviewPage.h"
#include "app/Settings.h"
#include "editor/CodeEditMarks.h"
#include "editor/qt/CodeEditWidget.h"
#include "editor/qt/QtFontBackend.h"
#include "highlighters/HTMLHighlighter.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/ProfileFile.h"
#include "platform/StringList.h"
#include "platform/qt/QtText.h"
#include "ui_OptionsForm.h"

// Set by the constructor and cleared by the destructor, there only if it still points at the
// dialog being destroyed, so a newer dialog's pointer survives.
TfrmOptions* frmOptions = nullptr;

namespace {

constexpr const char* SCurrentFont = "Current font: ";
constexpr const char* SSchemeCaption = "Scheme";
constexpr const char* SSchemePrompt = "Enter the name of the new scheme";

// The preview editor: "Courier New" 13 pixels high, as many undo steps and columns as it needs.
constexpr const char* PreviewFontName = "Courier New";
constexpr int PreviewFontHeight = -13;
constexpr int PreviewMaxUndo = 1024;
constexpr int PreviewMaxLeftChar = 1024;
// The preview's mark shows bookmark 1 beside its second line.
constexpr int PreviewMarkLine = 2;
constexpr int PreviewMarkImage = 1;

// Sets a box without running its toggled handler. Callers that need the handler's effect must
// bring it about themselves, as ShowSettings does for the line numbers.
void Check(QAbstractButton* Box, bool Checked)
{
    const QSignalBlocker block(Box);
    Box->setChecked(Checked);
}

}  // namespace

// The order matters: the preview gets its font and limits first, because FormCreate takes the
// preview's look as an input to reading the settings. FormCreate runs under Guard, so a failure in
// it goes to RunShowingErrors.
TfrmOptions::TfrmOptions(TfrmEditor& Owner) : QDialog(&Owner), ui(std::make_unique<Ui::TfrmOptions>()), FOwner(Owner)
{
    frmOptions = this;
    ui->setupUi(this);
    // A dialog border: the window keeps the size of its form.
    setFixedSize(size().expandedTo(minimumSizeHint()));
    ui->Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    SetupPreview();
    ConnectHandlers();
    Guard([&] { FormCreate(); });
}

TfrmOptions::~TfrmOptions()
{
    // The preview lets go of the main window's highlighter and bookmark images before it goes.
    Preview().SetHighlighter(nullptr);
    Preview().BookMarkOptions().SetBookmarkImages(nullptr);
    if (frmOptions == this)
        frmOptions = nullptr;
}

void TfrmOptions::Guard(const std::function<void()>& Handler)
{
    RunShowingErrors(Handler);
}

void TfrmOptions::showEvent(QShowEvent* E)
{
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. It is left out so that a dialog the user has moved is not pulled back to the
    // centre.
    QDialog::showEvent(E);
    // Centred on the screen, not on the main window.
    if (!E->spontaneous())
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // The frame rectangle includes the title bar and borders, and move() also places the
            // frame, so the whole window is centred and not just its contents.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
}

CodeEditWidget* TfrmOptions::PreviewWidget() const { return ui->HTMLPreview; }
TCustomCodeEdit& TfrmOptions::Preview() const { return ui->HTMLPreview->Editor(); }
TCustomHighlighter* TfrmOptions::PreviewHighlighter() const { return Preview().Highlighter(); }

void TfrmOptions::SetupPreview()
{
    TCustomCodeEdit& preview = Preview();
    TFont font(preview.Font());
    font.SetName(PreviewFontName);
    font.SetHeight(PreviewFontHeight);
    preview.SetFont(font);
    preview.SetHideSelection(true);
    // Tab moves the focus on, as in every other control of a dialog.
    preview.SetWantTabs(false);
    preview.SetMaxUndo(PreviewMaxUndo);
    preview.SetMaxLeftChar(PreviewMaxLeftChar);
}

void TfrmOptions::ConnectHandlers()
{
    // Joins signals with different arguments to handlers that take none: the lambda ignores what
    // the signal carries, and each handler reads its control afresh. Guard keeps an exception from
    // passing through Qt's signal delivery, which does not support that.
    const auto bind = [this](auto* Sender, auto Signal, void (TfrmOptions::*Handler)()) {
        connect(Sender, Signal, this, [this, Handler] { Guard([&] { (this->*Handler)(); }); });
    };
    bind(ui->btnOk, &QPushButton::clicked, &TfrmOptions::btnOkClick);
    bind(ui->btnCancel, &QPushButton::clicked, &TfrmOptions::btnCancelClick);
    bind(ui->btnAssociate, &QPushButton::clicked, &TfrmOptions::btnAssociateClick);
    bind(ui->btnFont, &QPushButton::clicked, &TfrmOptions::btnFontClick);
    bind(ui->inpRightEdge, &QSpinBox::valueChanged, &TfrmOptions::inpRightEdgeChange);
    bind(ui->cgEditorBackground, &TKIVColorGrid::Change, &TfrmOptions::cgEditorBackgroundChange);
    bind(ui->cgGutterColor, &TKIVColorGrid::Change, &TfrmOptions::cgGutterColorChange);
    // The narrowest gutter for line numbers applies to the width the user settles on (Enter, the
    // arrows, leaving the box), not to each keystroke: typing 70 passes through 7, which would
    // become 56 at once.
    ui->inpGutterWidth->setKeyboardTracking(false);
    bind(ui->inpGutterWidth, &QSpinBox::valueChanged, &TfrmOptions::inpGutterWidthChange);
    bind(ui->cbxLineNumbers, &QCheckBox::toggled, &TfrmOptions::cbxLineNumbersClick);
    bind(ui->cgSelection, &TKIVColorGrid::Change, &TfrmOptions::cgSelectionChange);
    bind(ui->cbxAttrSelect, &QComboBox::currentIndexChanged, &TfrmOptions::cbxAttrSelectChange);
    // The colour grid and the four style boxes share one handler, since AttributeChange rewrites
    // the whole attribute from all of them.
    bind(ui->cgAttrib, &TKIVColorGrid::Change, &TfrmOptions::AttributeChange);
    for (QCheckBox* box : {ui->cbStyleBold, ui->cbStyleItalic, ui->cbStyleUnderline, ui->cbStyleStrikeOut})
        bind(box, &QCheckBox::toggled, &TfrmOptions::AttributeChange);
    // Choosing a scheme applies it, also when it is the one chosen before.
    bind(ui->cboQuickColors, &QComboBox::activated, &TfrmOptions::cboQuickColorsChange);
    bind(ui->btnSaveScheme, &QPushButton::clicked, &TfrmOptions::btnSaveSchemeClick);
    bind(ui->PageControl1, &QTabWidget::currentChanged, &TfrmOptions::PageControl1Change);
    ConnectComponentsPage();
}

// ---- opening -----------------------------------------------------------------------------------

TEditorLook TfrmOptions::PreviewLook() const
{
    // Takes a snapshot of how the preview looks now. FormCreate hands it to ReadOptionsSettings
    // before the stored look is applied, so at that point it holds what SetupPreview and the form
    // have set.
    TCustomCodeEdit& preview = Preview();
    TEditorLook look;
    look.Font = preview.Font();
    look.Background = preview.Color();
    look.GutterColor = preview.Gutter().Color();
    look.GutterWidth = preview.Gutter().Width();
    look.LineNumbers = preview.Gutter().ShowLineNumbers();
    look.SelForeColor = preview.SelectedColor().Foreground();
    look.SelBackColor = preview.SelectedColor().Background();
    look.RightEdge = preview.RightEdge();
    return look;
}

// The steps build on each other: ShowSettings puts the stored look into the preview, ShowGrids
// copies the colours from the preview into the grids, and FillPreview comes last because its font
// label names the font that ShowSettings has set.
void TfrmOptions::FormCreate()
{
    // With no document open, the completion list keeps the font of its form.
    if (TCustomCodeEdit* editor = FOwner.CurrentEditor())
        ui->mmoAutoComplete->setFont(QtFontBackend::ToQFont(editor->Font(), 0));
    ui->PageControl1->setCurrentIndex(0);
    ui->pgctlSettings->setCurrentIndex(0);
    TOptionsSettings settings;
    {
        const TINIFontFile file(SettingsFileName());
        settings = ReadOptionsSettings(file, PreviewLook());
    }
    ShowSettings(settings);
    ShowGrids();
    LoadColorSchemes();
    FillPreview();
}

// Fills the controls with their signals blocked, so no handler passes the values on; that is why
// each look value is also given to the preview here. The colour grids are not touched; ShowGrids
// must follow.
void TfrmOptions::ShowSettings(const TOptionsSettings& Settings)
{
    Check(ui->cbxStartNew, Settings.StartWithEmpty);
    Check(ui->cbxFixTabs, Settings.FixTabs);
    Check(ui->cbxFixTags, Settings.FixTags);
    Check(ui->cbxPrettyHTML, Settings.PrettyHTML);
    SetFixTagsItem(FixTagsRadioIndex(Settings.FixTagsOnOpen));
    Check(ui->cbxUnPrettyOnSave, Settings.UnPrettyHTMLOnSave);
    Check(ui->cbxReloadProject, Settings.ReloadProject);
    Check(ui->cbxShowMsg, Settings.ShowOpenedMsg);

    ui->mmoAutoComplete->setPlainText(ToQString(JoinTextBoxLines(SortCompletionList(Settings.AutoComplete))));

    const TEditorLook& look = Settings.Look;
    TCustomCodeEdit& preview = Preview();
    preview.SetColor(look.Background);
    preview.SelectedColor().SetForeground(look.SelForeColor);
    preview.SelectedColor().SetBackground(look.SelBackColor);
    Check(ui->cbxLineNumbers, look.LineNumbers);
    preview.Gutter().SetShowLineNumbers(look.LineNumbers);
    {
        // A stored width too narrow for the line numbers shows, and is used, as the narrowest
        // that fits them.
        const QSignalBlocker block(ui->inpGutterWidth);
        // With line numbers on, a stored width of 7 is shown as 56, the narrowest that fits them.
        ui->inpGutterWidth->setValue(GutterWidthRule(look.GutterWidth, look.LineNumbers));
    }
    // Read back from the box rather than from the settings, because a spin box limits a value to
    // its range; this way the preview and the box agree. The right edge below is handled in the
    // same way.
    preview.Gutter().SetWidth(ui->inpGutterWidth->value());
    preview.Gutter().SetColor(look.GutterColor);
    {
        const QSignalBlocker block(ui->inpRightEdge);
        ui->inpRightEdge->setValue(look.RightEdge);
    }
    preview.SetRightEdge(ui->inpRightEdge->value());
    preview.SetFont(look.Font);
}

// Copies the preview's colours into the three grids. The blockers last until the method ends;
// without them each change would run its handler, and the one for the editor background would
// overwrite the background of every attribute.
void TfrmOptions::ShowGrids()
{
    TCustomCodeEdit& preview = Preview();
    const QSignalBlocker background(ui->cgEditorBackground);
    const QSignalBlocker gutter(ui->cgGutterColor);
    const QSignalBlocker selection(ui->cgSelection);
    ui->cgEditorBackground->SetBackgroundColor(preview.Color());
    ui->cgGutterColor->SetBackgroundColor(preview.Gutter().Color());
    ui->cgSelection->SetForegroundColor(preview.SelectedColor().Foreground());
    ui->cgSelection->SetBackgroundColor(preview.SelectedColor().Background());
}

// The result is the position in the array: 0 for lower, 1 for upper, 2 for leave, and -1 when no
// button is on. SetFixTagsItem uses the same order, so the two arrays must be changed together.
int TfrmOptions::FixTagsItem() const
{
    const QRadioButton* items[] = {ui->rbFixTagsLower, ui->rbFixTagsUpper, ui->rbFixTagsLeave};
    for (int i = 0; i < 3; ++i)
        if (items[i]->isChecked())
            return i;
    return -1;
}

void TfrmOptions::SetFixTagsItem(int Item)
{
    QRadioButton* items[] = {ui->rbFixTagsLower, ui->rbFixTagsUpper, ui->rbFixTagsLeave};
    for (int i = 0; i < 3; ++i) {
        // Exclusive buttons refuse to be all off; a stored value below 0 selects none.
        items[i]->setAutoExclusive(false);
        // With Item 1 the lower and leave buttons go off and the upper one goes on; with -1 all
        // three go off. Exclusivity is lifted only around each button's own change, so the user
        // still gets an ordinary radio group.
        Check(items[i], i == Item);
        items[i]->setAutoExclusive(true);
    }
}

// ---- OK, Cancel, Associate ---------------------------------------------------------------------

TOptionsSettings TfrmOptions::CollectSettings() const
{
    // Gathers what OK will store. Check boxes and colours come from their controls, while gutter
    // width, right edge and font come from the preview, whose values the handlers keep in step
    // with the spin boxes and the font dialog.
    TOptionsSettings s;
    s.StartWithEmpty = ui->cbxStartNew->isChecked();
    s.FixTabs = ui->cbxFixTabs->isChecked();
    s.FixTags = ui->cbxFixTags->isChecked();
    s.PrettyHTML = ui->cbxPrettyHTML->isChecked();
    s.UnPrettyHTMLOnSave = ui->cbxUnPrettyOnSave->isChecked();
    s.ReloadProject = ui->cbxReloadProject->isChecked();
    // Gives -1 when no button is chosen, so a setting that selected none at opening stays that way
    // unless the user picks one.
    s.FixTagsOnOpen = FixTagsItem();
    s.ShowOpenedMsg = ui->cbxShowMsg->isChecked();
    TCustomCodeEdit& preview = Preview();
    TEditorLook& look = s.Look;
    look.LineNumbers = ui->cbxLineNumbers->isChecked();
    look.Background = ui->cgEditorBackground->BackgroundColor();
    look.SelForeColor = ui->cgSelection->ForegroundColor();
    look.SelBackColor = ui->cgSelection->BackgroundColor();
    look.GutterWidth = preview.Gutter().Width();
    look.GutterColor = ui->cgGutterColor->BackgroundColor();
    look.RightEdge = preview.RightEdge();
    look.Font = preview.Font();
    s.AutoComplete = TextBoxLines(FromQString(ui->mmoAutoComplete->toPlainText()));
    return s;
}

// The order makes a failure harmless to the rest: an exception from writing the file leaves
// through Guard, before the highlighter's colours are saved and before accept() closes the dialog.
void TfrmOptions::btnOkClick()
{
    const TOptionsSettings settings = CollectSettings();
    {
        // The file is replaced whole or not at all; when it cannot be written the failure is shown
        // and the dialog stays open with everything the user set, and the colours are not stored.
        TINIFontFile file(SettingsFileName());
        WriteOptionsSettings(file, settings);
        file.UpdateFile();
    }
    // Saves the attributes as they stand in the shared highlighter; AttributeChange has already
    // put the user's edits there, so nothing needs collecting.
    if (TCustomHighlighter* highlighter = PreviewHighlighter())
        highlighter->SaveToRegistry(RegistryRoot::CurrentUser, HighlighterColorsKey());
    accept();
}

void TfrmOptions::btnCancelClick() { reject(); }

// Each way of closing ends here: accept() and reject() both call done(), and Qt turns Escape and
// the window's close button into a reject. Restoring the attributes here therefore covers them
// all, not just the Cancel button.
void TfrmOptions::done(int Result)
{
    if (Result != QDialog::Accepted) {
        // Every open document shows the attributes at once, so they must not keep what was only
        // tried here; each one put back repaints the documents.
        if (const TCustomHighlighter* highlighter = PreviewHighlighter())
            for (size_t i = 0; i < FAttributesAtOpening.size(); ++i)
                if (THighlighterAttributes* attr = highlighter->Attribute(static_cast<int>(i)))
                    attr->Assign(*FAttributesAtOpening[i]);
    }
    // Comes after the restoring, since the base class hides the dialog and sends the finished
    // signals from here.
    QDialog::done(Result);
}

void TfrmOptions::btnAssociateClick() { FOwner.AssociateFileTypes(true); }

// ---- live changes on the Editor page -----------------------------------------------------------

void TfrmOptions::btnFontClick()
{
    // The dialog starts from the font the editors use now, so that OK without a choice keeps it.
    const std::optional<TFont> chosen = Dialogs().ChooseFont(Preview().Font(), true);
    // Cancelling the font dialog keeps the preview's font and the label as they were.
    if (!chosen)
        return;
    Preview().SetFont(*chosen);
    ui->lblEditorFont->setText(ToQString(SCurrentFont + chosen->Name()));
    PreviewWidget()->setFocus();
}

void TfrmOptions::inpRightEdgeChange() { Preview().SetRightEdge(ui->inpRightEdge->value()); }

// A new editor background also becomes the background of every highlighter attribute, so text in
// any style sits on the same colour. Backgrounds set for single attributes before this are lost.
void TfrmOptions::cgEditorBackgroundChange()
{
    Preview().SetColor(ui->cgEditorBackground->BackgroundColor());
    ApplyBackgroundToAttributes();
}

void TfrmOptions::cgGutterColorChange()
{
    Preview().Gutter().SetColor(ui->cgGutterColor->BackgroundColor());
    Preview().Invalidate();
}

// The gutter takes the width first, then the rule may correct it. With line numbers on, 7 is set,
// the rule gives 56, and setValue runs this handler again with 56; the rule now returns the same
// width and the recursion ends. The signal must not be blocked during that setValue, or the
// preview would stay at 7.
void TfrmOptions::inpGutterWidthChange()
{
    const int width = ui->inpGutterWidth->value();
    Preview().Gutter().SetWidth(width);
    const int ruled = GutterWidthRule(width, ui->cbxLineNumbers->isChecked());
    if (ruled != width)
        ui->inpGutterWidth->setValue(ruled);  // runs this handler again with the wider gutter
}

// Switching line numbers on can make the present width too narrow. Only the spin box is corrected
// here; its valueChanged signal then runs inpGutterWidthChange, which passes the new width to the
// preview.
void TfrmOptions::cbxLineNumbersClick()
{
    const bool lineNumbers = ui->cbxLineNumbers->isChecked();
    Preview().Gutter().SetShowLineNumbers(lineNumbers);
    const int width = ui->inpGutterWidth->value();
    const int ruled = GutterWidthRule(width, lineNumbers);
    if (ruled != width)
        ui->inpGutterWidth->setValue(ruled);
}

void TfrmOptions::cgSelectionChange()
{
    Preview().SelectedColor().SetForeground(ui->cgSelection->ForegroundColor());
    Preview().SelectedColor().SetBackground(ui->cgSelection->BackgroundColor());
}

// ---- preview and attributes --------------------------------------------------------------------

void TfrmOptions::FillPreview()
{
    // Prepares the page of sample text, the attribute list and the bookmark. The highlighter must
    // be attached before FillAttributeList, which finds it through the preview.
    TCustomCodeEdit& preview = Preview();
    // This is the main window's own highlighter and not a copy, so edits to its attributes show in
    // the open documents too. The dialog only borrows it, and the destructor detaches it.
    THTMLHighlighter& html = FOwner.Highlighters().HTMLHighlighter1();
    preview.SetHighlighter(&html);
    preview.BookMarkOptions().SetBookmarkImages(&FOwner.BookmarkImages());
    // Colours that cannot be read leave the attributes as they are.
    try {
        // Loading comes before the copies below are made, so cancelling returns to the colours
        // just loaded and not to those in memory before the dialog opened.
        html.LoadFromRegistry(RegistryRoot::CurrentUser, HighlighterColorsKey());
    } catch (const Exception&) {
    }
    // Position i holds a copy of the highlighter's attribute i, and done() relies on that match.
    // The copies are separate objects, so later edits to the highlighter do not reach them.
    FAttributesAtOpening.clear();
    for (int i = 0; i < html.AttrCount(); ++i) {
        const THighlighterAttributes& attr = *html.Attribute(i);
        FAttributesAtOpening.push_back(std::make_unique<THighlighterAttributes>(attr.Name()));
        FAttributesAtOpening.back()->Assign(attr);
    }
    try {
        FillAttributeList();
    } catch (const Exception&) {
        // The attribute editor stays empty; the rest of the dialog works.
    }
    TStringList lines;
    for (const std::string& line : PreviewPageLines())
        lines.Add(line);
    preview.Lines().Assign(lines);

    // The move into Place hands the mark over to the preview's list; it must not be used through
    // this pointer afterwards.
    auto mark = std::make_unique<TCodeEditMark>(&preview);
    mark->SetBookmarkNumber(1);
    mark->SetLine(PreviewMarkLine);
    mark->SetColumn(1);
    mark->SetImageIndex(PreviewMarkImage);
    // Asks for the built-in picture only when no image list is attached.
    mark->SetInternalImage(preview.BookMarkOptions().BookmarkImages() == nullptr);
    mark->SetVisible(true);
    preview.Marks().Place(std::move(mark));

    ui->lblEditorFont->setText(ToQString(SCurrentFont + preview.Font().Name()));
}

// Entries are added in the highlighter's own order, so the index of an entry is also the index of
// its attribute. cbxAttrSelectChange and AttributeChange depend on this; sorting the box would
// make them work on the wrong attribute.
void TfrmOptions::FillAttributeList()
{
    {
        // Clearing and filling move the current index, and each move would run the handler on a
        // half-built list. The signal stays blocked, and the handler is called once after the
        // block ends.
        const QSignalBlocker block(ui->cbxAttrSelect);
        ui->cbxAttrSelect->clear();
        const TCustomHighlighter* highlighter = PreviewHighlighter();
        if (!highlighter)
            return;
        for (int i = 0; i < highlighter->AttrCount(); ++i)
            ui->cbxAttrSelect->addItem(ToQString(highlighter->Attribute(i)->Name()));
        ui->cbxAttrSelect->setCurrentIndex(0);
    }
    cbxAttrSelectChange();
}

// Loads the chosen attribute into the colour grid and the style boxes. With no highlighter or no
// such attribute they keep what they show.
void TfrmOptions::cbxAttrSelectChange()
{
    const TCustomHighlighter* highlighter = PreviewHighlighter();
    const THighlighterAttributes* attr =
        highlighter ? highlighter->Attribute(ui->cbxAttrSelect->currentIndex()) : nullptr;
    if (!attr)
        return;
    // Showing an attribute must not write it back.
    {
        const QSignalBlocker block(ui->cgAttrib);
        ui->cgAttrib->SetForegroundColor(attr->Foreground());
        ui->cgAttrib->SetBackgroundColor(attr->Background());
    }
    // Style is a set of bits, and each box shows one of them. Check keeps the toggled signals
    // silent; otherwise the first box to change would write back a mix of the new attribute and
    // the old boxes.
    Check(ui->cbStyleBold, attr->Style() & fsBold);
    Check(ui->cbStyleItalic, attr->Style() & fsItalic);
    Check(ui->cbStyleUnderline, attr->Style() & fsUnderline);
    Check(ui->cbStyleStrikeOut, attr->Style() & fsStrikeOut);
}

// The reverse of the four checks in cbxAttrSelectChange: bold and underline ticked give fsBold |
// fsUnderline, and no box ticked gives 0.
TFontStyles TfrmOptions::StyleBoxes() const
{
    TFontStyles style = 0;
    if (ui->cbStyleBold->isChecked())
        style |= fsBold;
    if (ui->cbStyleItalic->isChecked())
        style |= fsItalic;
    if (ui->cbStyleUnderline->isChecked())
        style |= fsUnderline;
    if (ui->cbStyleStrikeOut->isChecked())
        style |= fsStrikeOut;
    return style;
}

// Rebuilds the whole attribute from the controls and assigns it to the shared highlighter at once,
// without waiting for OK; done() undoes it on any other exit. The controls must therefore already
// show the selected attribute, or its other properties would be overwritten with foreign values.
void TfrmOptions::AttributeChange()
{
    const TCustomHighlighter* highlighter = PreviewHighlighter();
    THighlighterAttributes* target = highlighter ? highlighter->Attribute(ui->cbxAttrSelect->currentIndex()) : nullptr;
    if (!target)
        return;
    THighlighterAttributes value(FromQString(ui->cbxAttrSelect->currentText()));
    value.SetForeground(ui->cgAttrib->ForegroundColor());
    value.SetBackground(ui->cgAttrib->BackgroundColor());
    value.SetStyle(StyleBoxes());
    // One change notification, which repaints every editor that shows the highlighter.
    target->Assign(value);
    Preview().Invalidate();
}

void TfrmOptions::ApplyBackgroundToAttributes()
{
    const TColor background = ui->cgEditorBackground->BackgroundColor();
    if (const TCustomHighlighter* highlighter = PreviewHighlighter())
        for (int i = 0; i < highlighter->AttrCount(); ++i)
            highlighter->Attribute(i)->SetBackground(background);
    // The attribute on show has a new background as well, so its grid is loaded again; otherwise
    // the next style click would write the old background back.
    cbxAttrSelectChange();
    Preview().Invalidate();
}

// Finds an entry by name, ignoring case, and loads it into the attribute controls. Returns false,
// with the selection unchanged, when there is no such name.
bool TfrmOptions::SelectAttribute(const std::string& Name)
{
    for (int i = 0; i < ui->cbxAttrSelect->count(); ++i) {
        if (!AnsiSameText(FromQString(ui->cbxAttrSelect->itemText(i)), Name))
            continue;
        {
            // The signal is blocked and the handler called directly because currentIndexChanged
            // stays silent when the entry is already the current one; this way the controls are
            // loaded exactly once in both cases.
            const QSignalBlocker block(ui->cbxAttrSelect);
            ui->cbxAttrSelect->setCurrentIndex(i);
        }
        cbxAttrSelectChange();
        return true;
    }
    return false;
}

// ---- colour schemes ----------------------------------------------------------------------------

void TfrmOptions::LoadColorSchemes()
{
    const QSignalBlocker block(ui->cboQuickColors);
    // Adding the first entry to an empty combo box makes it the current one, which is why the
    // index is set back to -1 after filling.
    ui->cboQuickColors->clear();
    const ProfileFile file(ColorSchemeFileName());
    for (const std::string& title : SortColorSchemeTitles(ReadColorSchemeTitles(file)))
        ui->cboQuickColors->addItem(ToQString(title));
    // Nothing is chosen until the user chooses.
    ui->cboQuickColors->setCurrentIndex(-1);
}

void TfrmOptions::cboQuickColorsChange()
{
    // Goes on only if the text in the box is exactly one of the listed titles, letter case
    // included.
    if (ui->cboQuickColors->findText(ui->cboQuickColors->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
        ApplyColorScheme();
}

void TfrmOptions::ApplyColorScheme()
{
    // Every scheme value is optional, and a missing one leaves its control as it is. Unlike
    // btnOkClick this stores nothing; it only changes the dialog and the shared highlighter.
    TColorScheme scheme;
    {
        const ProfileFile file(ColorSchemeFileName());
        scheme = ReadColorScheme(file, FindColorScheme(file, FromQString(ui->cboQuickColors->currentText())));
    }
    // Each control takes the scheme's value without its handler; then the handler runs once, also
    // for a value the scheme does not hold, as a change by the user would.
    {
        const QSignalBlocker block(ui->cgEditorBackground);
        if (scheme.EditorBackground)
            ui->cgEditorBackground->SetBackgroundColor(*scheme.EditorBackground);
    }
    // Must run before the attribute loop below: it gives all attributes the editor background, and
    // the loop then sets the backgrounds the scheme holds for single attributes. In the opposite
    // order those would be wiped out.
    cgEditorBackgroundChange();
    {
        const QSignalBlocker block(ui->cgGutterColor);
        if (scheme.GutterColor)
            ui->cgGutterColor->SetBackgroundColor(*scheme.GutterColor);
    }
    cgGutterColorChange();
    {
        const QSignalBlocker block(ui->inpGutterWidth);
        if (scheme.GutterWidth)
            ui->inpGutterWidth->setValue(*scheme.GutterWidth);
    }
    // Called after the block has ended, because it corrects a narrow width through setValue and
    // needs that signal to reach the preview.
    inpGutterWidthChange();
    if (scheme.LineNumbers)
        Check(ui->cbxLineNumbers, *scheme.LineNumbers);
    // The width was checked against the old state of the box, so the rule is applied again with
    // the new one: a scheme with width 7 and line numbers on ends at 56 even if they were off
    // before.
    cbxLineNumbersClick();
    {
        // The selection and attribute colours are held as positions in the grid, whereas the
        // editor background and gutter are held as colour values; hence the Index setters here.
        const QSignalBlocker block(ui->cgSelection);
        if (scheme.SelectionFore)
            ui->cgSelection->SetForegroundIndex(*scheme.SelectionFore);
        if (scheme.SelectionBack)
            ui->cgSelection->SetBackgroundIndex(*scheme.SelectionBack);
    }
    cgSelectionChange();
    // The index i pairs a name with its entry in scheme.Attributes and is not a position in the
    // combo box. A name the highlighter lacks is skipped.
    for (size_t i = 0; i < SchemeAttributeNames.size(); ++i) {
        if (!SelectAttribute(SchemeAttributeNames[i]))
            continue;
        const TSchemeAttribute& a = scheme.Attributes[i];
        {
            // SelectAttribute has just loaded the attribute's present values, so whatever the
            // scheme leaves out keeps them. The grid is silent until all parts are in place, and
            // AttributeChange then writes them together.
            const QSignalBlocker block(ui->cgAttrib);
            if (a.Foreground)
                ui->cgAttrib->SetForegroundIndex(*a.Foreground);
            if (a.Background)
                ui->cgAttrib->SetBackgroundIndex(*a.Background);
        }
        const std::pair<QCheckBox*, const std::optional<bool>*> boxes[] = {
            {ui->cbStyleBold, &a.Bold},
            {ui->cbStyleItalic, &a.Italic},
            {ui->cbStyleUnderline, &a.Underline},
            {ui->cbStyleStrikeOut, &a.StrikeOut},
        };
        // The pointer leads to an optional: *value asks whether the scheme holds the style at all,
        // and **value is the setting itself. A stored false therefore unticks the box, while a
        // missing value leaves it alone.
        for (const auto& [box, value] : boxes)
            if (*value)
                Check(box, **value);
        AttributeChange();
    }
    Preview().Invalidate();
}

void TfrmOptions::btnSaveSchemeClick()
{
    // Cancelling the prompt gives no value, and nothing is saved.
    const std::optional<std::string> title = Dialogs().InputBox(SSchemeCaption, SSchemePrompt, "");
    if (!title)
        return;
    TColorScheme scheme;
    scheme.EditorBackground = ui->cgEditorBackground->BackgroundColor();
    scheme.GutterColor = ui->cgGutterColor->BackgroundColor();
    scheme.GutterWidth = ui->inpGutterWidth->value();
    scheme.LineNumbers = ui->cbxLineNumbers->isChecked();
    scheme.SelectionFore = ui->cgSelection->ForegroundIndex();
    scheme.SelectionBack = ui->cgSelection->BackgroundIndex();
    // Each attribute is brought into the controls first, because the grid supplies the colour
    // positions a scheme stores. As a side effect the last attribute found stays selected in the
    // dialog.
    for (size_t i = 0; i < SchemeAttributeNames.size(); ++i) {
        if (!SelectAttribute(SchemeAttributeNames[i]))
            continue;
        // Filled at the same position that ApplyColorScheme reads. Attributes skipped above are
        // not filled in, so their entries stay as the new scheme object made them.
        TSchemeAttribute& a = scheme.Attributes[i];
        a.Foreground = ui->cgAttrib->ForegroundIndex();
        a.Background = ui->cgAttrib->BackgroundIndex();
        a.Bold = ui->cbStyleBold->isChecked();
        a.Italic = ui->cbStyleItalic->isChecked();
        a.Underline = ui->cbStyleUnderline->isChecked();
        a.StrikeOut = ui->cbStyleStrikeOut->isChecked();
    }
    ProfileFile file(ColorSchemeFileName());
    AppendColorScheme(file, *title, scheme);
    file.UpdateFile();
}
