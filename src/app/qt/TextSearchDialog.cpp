/*
 * Keeps the search options, the text and its history in the controls themselves; the accessors
 * read and write them directly. The controls are found by object name, which lets a derived dialog
 * supply a larger form and share this code. A history travels as one joined string and lives here
 * as combo box items. When the dialog is accepted, done() updates the history through a virtual
 * step that a derived dialog can extend.
 */
#include "TextSearchDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>

#include "app/SearchReplaceState.h"
#include "platform/qt/QtText.h"
#include "ui_TextSearchDialog.h"

TTextSearchDialog::TTextSearchDialog(QWidget* Owner)
    : QDialog(Owner), ui(std::make_unique<Ui::TTextSearchDialog>())
{
    ui->setupUi(this);
    BindControls();
}

// Leaves the control pointers unbound: the derived constructor must set up its form and then call
// BindControls before any accessor is used.
TTextSearchDialog::TTextSearchDialog(QWidget* Owner, TOwnForm) : QDialog(Owner) {}

TTextSearchDialog::~TTextSearchDialog() = default;

void TTextSearchDialog::BindControls()
{
    // findChild returns null for a name it cannot find, and the accessors use these pointers
    // without a test, so a form must contain all seven names.
    cbSearchText = findChild<QComboBox*>(QStringLiteral("cbSearchText"));
    cbSearchCaseSensitive = findChild<QCheckBox*>(QStringLiteral("cbSearchCaseSensitive"));
    cbSearchWholeWords = findChild<QCheckBox*>(QStringLiteral("cbSearchWholeWords"));
    cbSearchFromCursor = findChild<QCheckBox*>(QStringLiteral("cbSearchFromCursor"));
    cbSearchSelectedOnly = findChild<QCheckBox*>(QStringLiteral("cbSearchSelectedOnly"));
    rbSearchForward = findChild<QRadioButton*>(QStringLiteral("rbSearchForward"));
    rbSearchBackward = findChild<QRadioButton*>(QStringLiteral("rbSearchBackward"));
    UseTypedText(*cbSearchText);
    // A dialog border: the window keeps the size of its form.
    setFixedSize(size().expandedTo(minimumSizeHint()));
}

void TTextSearchDialog::UseTypedText(QComboBox& Combo)
{
    // An editable combo box completes what is typed from its items by default: "foo" would be
    // searched as "food" from the history. The text searched for is exactly the one typed.
    Combo.setCompleter(nullptr);
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored; skipping them keeps the dialog where the user moved it.
void TTextSearchDialog::showEvent(QShowEvent* E)
{
    QDialog::showEvent(E);
    // Centred on the main window, whose window this dialog belongs to.
    if (E->spontaneous() || !parentWidget())
        return;
    const QWidget* owner = parentWidget()->window();
    QRect frame = frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    move(frame.topLeft());
}

bool TTextSearchDialog::SearchBackwards() const { return rbSearchBackward->isChecked(); }

void TTextSearchDialog::SetSearchBackwards(bool Value)
{
    (Value ? rbSearchBackward : rbSearchForward)->setChecked(true);
}

bool TTextSearchDialog::SearchCaseSensitive() const { return cbSearchCaseSensitive->isChecked(); }
void TTextSearchDialog::SetSearchCaseSensitive(bool Value) { cbSearchCaseSensitive->setChecked(Value); }
bool TTextSearchDialog::SearchWholeWords() const { return cbSearchWholeWords->isChecked(); }
void TTextSearchDialog::SetSearchWholeWords(bool Value) { cbSearchWholeWords->setChecked(Value); }
bool TTextSearchDialog::SearchFromCursor() const { return cbSearchFromCursor->isChecked(); }
void TTextSearchDialog::SetSearchFromCursor(bool Value) { cbSearchFromCursor->setChecked(Value); }
bool TTextSearchDialog::SearchSelectedOnly() const { return cbSearchSelectedOnly->isChecked(); }
void TTextSearchDialog::SetSearchSelectedOnly(bool Value) { cbSearchSelectedOnly->setChecked(Value); }

std::string TTextSearchDialog::SearchText() const { return FromQString(cbSearchText->currentText()); }
void TTextSearchDialog::SetSearchText(const std::string& Value) { cbSearchText->setEditText(ToQString(Value)); }

std::string TTextSearchDialog::SearchTextHistory() const { return ComboHistory(*cbSearchText); }
void TTextSearchDialog::SetSearchTextHistory(const std::string& Value) { SetComboHistory(*cbSearchText, Value); }

// Takes items from the top and stops at SearchHistoryLength, so a longer list loses its lowest
// entries.
std::string TTextSearchDialog::ComboHistory(const QComboBox& Combo)
{
    std::vector<std::string> items;
    for (int i = 0; i < Combo.count() && items.size() < SearchHistoryLength; ++i)
        items.push_back(FromQString(Combo.itemText(i)));
    return JoinHistory(items);
}

void TTextSearchDialog::SetComboHistory(QComboBox& Combo, const std::string& Value)
{
    // Replacing the items must not change the text the user sees.
    const QString text = Combo.currentText();
    const QSignalBlocker blocker(Combo);
    Combo.clear();
    for (const std::string& item : HistoryItems(Value))
        Combo.addItem(ToQString(item));
    // Adding the first item to an empty combo box selects it and puts its text in the edit field,
    // so the selection is removed and the saved text restored.
    Combo.setCurrentIndex(-1);
    Combo.setEditText(text);
}

void TTextSearchDialog::MoveTextToHistoryTop(QComboBox& Combo)
{
    // Read before clear(), which empties the edit field along with the items.
    const std::string text = FromQString(Combo.currentText());
    if (text.empty())
        return;
    std::vector<std::string> items;
    for (int i = 0; i < Combo.count(); ++i)
        items.push_back(FromQString(Combo.itemText(i)));
    MoveToHistoryTop(items, text);
    const QSignalBlocker blocker(Combo);
    Combo.clear();
    for (const std::string& item : items)
        Combo.addItem(ToQString(item));
    Combo.setCurrentIndex(0);
    Combo.setEditText(ToQString(text));
}

void TTextSearchDialog::MoveTextsToHistory() { MoveTextToHistoryTop(*cbSearchText); }

void TTextSearchDialog::done(int Result)
{
    // Done before the base call ends the dialog, so a caller reading the histories afterwards gets
    // the updated ones. A cancelled dialog leaves them as they were.
    if (Result == QDialog::Accepted)
        MoveTextsToHistory();
    QDialog::done(Result);
}
