/*
 * Keeps a key map as an ordered list of bindings and turns key presses into commands with it.
 * LoadDefaults fills the list from a fixed table and Assign copies another list; only the shortcut
 * setters look for duplicates, while AddKey and direct writes to a binding's fields do not. The
 * translator tries each press as the second stroke after the key it remembers, then on its own.
 * That remembered key is its only state: the map is passed in with every press.
 */
#include "CodeEditKeyStrokes.h"

namespace {

const char* const SKeyDuplicate = "Shortcut already exists";

struct TDefaultBinding {
    TCodeEditorCommand Command;
    uint16_t Key;
    TShiftState Shift;
};

constexpr TShiftState ssShiftCtrl = ssShift | ssCtrl;

// The key map every editor starts with, in order.
constexpr TDefaultBinding DefaultKeyMap[] = {
    {ecUp, VK_UP, 0},
    {ecSelUp, VK_UP, ssShift},
    {ecScrollUp, VK_UP, ssCtrl},
    {ecDown, VK_DOWN, 0},
    {ecSelDown, VK_DOWN, ssShift},
    {ecScrollDown, VK_DOWN, ssCtrl},
    {ecLeft, VK_LEFT, 0},
    {ecSelLeft, VK_LEFT, ssShift},
    {ecWordLeft, VK_LEFT, ssCtrl},
    {ecSelWordLeft, VK_LEFT, ssShiftCtrl},
    {ecRight, VK_RIGHT, 0},
    {ecSelRight, VK_RIGHT, ssShift},
    {ecWordRight, VK_RIGHT, ssCtrl},
    {ecSelWordRight, VK_RIGHT, ssShiftCtrl},
    {ecPageDown, VK_NEXT, 0},
    {ecSelPageDown, VK_NEXT, ssShift},
    {ecPageBottom, VK_NEXT, ssCtrl},
    {ecSelPageBottom, VK_NEXT, ssShiftCtrl},
    {ecPageUp, VK_PRIOR, 0},
    {ecSelPageUp, VK_PRIOR, ssShift},
    {ecPageTop, VK_PRIOR, ssCtrl},
    {ecSelPageTop, VK_PRIOR, ssShiftCtrl},
    {ecLineStart, VK_HOME, 0},
    {ecSelLineStart, VK_HOME, ssShift},
    {ecEditorTop, VK_HOME, ssCtrl},
    {ecSelEditorTop, VK_HOME, ssShiftCtrl},
    {ecLineEnd, VK_END, 0},
    {ecSelLineEnd, VK_END, ssShift},
    {ecEditorBottom, VK_END, ssCtrl},
    {ecSelEditorBottom, VK_END, ssShiftCtrl},
    {ecToggleMode, VK_INSERT, 0},
    {ecCopy, VK_INSERT, ssCtrl},
    {ecPaste, VK_INSERT, ssShift},
    {ecDeleteChar, VK_DELETE, 0},
    {ecCut, VK_DELETE, ssShift},
    {ecDeleteLastChar, VK_BACK, 0},
    {ecDeleteLastWord, VK_BACK, ssCtrl},
    {ecUndo, VK_BACK, ssAlt},
    {ecRedo, VK_BACK, ssShift | ssAlt},
    {ecLineBreak, VK_RETURN, 0},
    {ecSelectAll, 'A', ssCtrl},
    {ecCopy, 'C', ssCtrl},
    {ecBlockIndent, 'I', ssShiftCtrl},
    {ecLineBreak, 'M', ssCtrl},
    {ecInsertLine, 'N', ssCtrl},
    {ecDeleteWord, 'T', ssCtrl},
    {ecBlockUnindent, 'U', ssShiftCtrl},
    {ecPaste, 'V', ssCtrl},
    {ecCut, 'X', ssCtrl},
    {ecDeleteLine, 'Y', ssCtrl},
    {ecDeleteEOL, 'Y', ssShiftCtrl},
    {ecUndo, 'Z', ssCtrl},
    {ecRedo, 'Z', ssShiftCtrl},
    {ecGotoMarker0, '0', ssCtrl},
    {ecGotoMarker1, '1', ssCtrl},
    {ecGotoMarker2, '2', ssCtrl},
    {ecGotoMarker3, '3', ssCtrl},
    {ecGotoMarker4, '4', ssCtrl},
    {ecGotoMarker5, '5', ssCtrl},
    {ecGotoMarker6, '6', ssCtrl},
    {ecGotoMarker7, '7', ssCtrl},
    {ecGotoMarker8, '8', ssCtrl},
    {ecGotoMarker9, '9', ssCtrl},
    {ecSetMarker0, '0', ssShiftCtrl},
    {ecSetMarker1, '1', ssShiftCtrl},
    {ecSetMarker2, '2', ssShiftCtrl},
    {ecSetMarker3, '3', ssShiftCtrl},
    {ecSetMarker4, '4', ssShiftCtrl},
    {ecSetMarker5, '5', ssShiftCtrl},
    {ecSetMarker6, '6', ssShiftCtrl},
    {ecSetMarker7, '7', ssShiftCtrl},
    {ecSetMarker8, '8', ssShiftCtrl},
    {ecSetMarker9, '9', ssShiftCtrl},
    {ecNormalSelect, 'N', ssShiftCtrl},
    {ecColumnSelect, 'C', ssShiftCtrl},
    {ecLineSelect, 'L', ssShiftCtrl},
    {ecTab, VK_TAB, 0},
    {ecShiftTab, VK_TAB, ssShift},
    {ecMatchBracket, 'B', ssShiftCtrl},
};

// Adding or removing a row stops the build until this count is changed too.
static_assert(std::size(DefaultKeyMap) == 79);

} // namespace

// ---- TCodeEditKeyStroke ---------------------------------------------------------------------

void TCodeEditKeyStroke::Assign(const TCodeEditKeyStroke& Source)
{
    Command = Source.Command;
    Key = Source.Key;
    Key2 = Source.Key2;
    Shift = Source.Shift;
    Shift2 = Source.Shift2;
}

std::string TCodeEditKeyStroke::DisplayName() const
{
    std::string result;
    // A command without an identifier is shown by its number, so the text never starts empty.
    if (!EditorCommandToIdent(Command, result))
        result = std::to_string(Command);
    result += " - " + ShortCutToText(ShortCut());
    if (ShortCut2() != 0)
        result += " " + ShortCutToText(ShortCut2());
    return result;
}

// The new first stroke is checked together with the present second one. A fresh binding meant for
// Ctrl+C then X is therefore refused here while Ctrl+C alone is bound, because its second stroke
// is still 0; calling SetShortCut2 first avoids the clash. A Value of 0 clears the stroke
// unchecked.
void TCodeEditKeyStroke::SetShortCut(TShortCut Value)
{
    if (Value != 0 && FCollection) {
        const int dup = FCollection->FindShortcut2(Value, ShortCut2());
        // Finding this binding itself is no clash: setting the shortcut it already has must
        // succeed. The throw comes before the fields are written.
        if (dup >= 0 && &FCollection->Items(dup) != this)
            throw EKeyError(SKeyDuplicate);
    }
    uint16_t newKey;
    TShiftState newShift;
    ShortCutToKey(Value, newKey, newShift);
    if (newKey != Key)
        Key = newKey;
    if (newShift != Shift)
        Shift = newShift;
}

// The mirror of SetShortCut: the present first stroke is checked with the new second one. A Value
// of 0 skips the check and turns the binding back into a single-stroke one.
void TCodeEditKeyStroke::SetShortCut2(TShortCut Value)
{
    if (Value != 0 && FCollection) {
        const int dup = FCollection->FindShortcut2(ShortCut(), Value);
        if (dup >= 0 && &FCollection->Items(dup) != this)
            throw EKeyError(SKeyDuplicate);
    }
    uint16_t newKey;
    TShiftState newShift;
    ShortCutToKey(Value, newKey, newShift);
    if (newKey != Key2)
        Key2 = newKey;
    if (newShift != Shift2)
        Shift2 = newShift;
}

// ---- TCodeEditKeyStrokes --------------------------------------------------------------------

TCodeEditKeyStroke& TCodeEditKeyStrokes::Add()
{
    // Each binding is allocated on its own, so references to it stay valid while the list grows.
    // They end when the binding is deleted or the list is cleared.
    FItems.push_back(std::make_unique<TCodeEditKeyStroke>(this));
    return *FItems.back();
}

void TCodeEditKeyStrokes::Assign(const TCodeEditKeyStrokes& Source)
{
    // Without this test, Clear would empty the source before it is copied.
    if (&Source == this)
        return;
    Clear();
    // Add makes a binding that belongs to this collection, and the binding's own Assign then fills
    // in the command and strokes.
    for (const auto& item : Source.FItems)
        Add().Assign(*item);
}

void TCodeEditKeyStrokes::Clear() { FItems.clear(); }

void TCodeEditKeyStrokes::Delete(int Index)
{
    // Called only for its exception; erasing at an index outside the list would be undefined
    // behaviour.
    Items(Index); // range check
    FItems.erase(FItems.begin() + Index);
}

TCodeEditKeyStroke& TCodeEditKeyStrokes::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EKeyError("List index out of bounds (" + std::to_string(Index) + ")");
    return *FItems[static_cast<size_t>(Index)];
}

int TCodeEditKeyStrokes::FindKey(uint16_t Key, TShiftState Shift) const
{
    for (int i = 0; i < Count(); ++i) {
        const TCodeEditKeyStroke& item = *FItems[static_cast<size_t>(i)];
        // Key2 must be 0, so the first stroke of a two-stroke binding is not taken for a complete
        // command.
        if (item.Key == Key && item.Shift == Shift && item.Key2 == 0)
            return i;
    }
    return -1;
}

int TCodeEditKeyStrokes::FindKey2(uint16_t Key, TShiftState Shift, uint16_t Key2, TShiftState Shift2) const
{
    for (int i = 0; i < Count(); ++i) {
        const TCodeEditKeyStroke& item = *FItems[static_cast<size_t>(i)];
        if (item.Key == Key && item.Shift == Shift && item.Key2 == Key2 && item.Shift2 == Shift2)
            return i;
    }
    return -1;
}

// Compares the encoded shortcuts rather than the separate key and shift fields, since the setters
// that use it are given encoded values.
int TCodeEditKeyStrokes::FindShortcut2(TShortCut ShortCut, TShortCut ShortCut2) const
{
    for (int i = 0; i < Count(); ++i) {
        const TCodeEditKeyStroke& item = *FItems[static_cast<size_t>(i)];
        if (item.ShortCut() == ShortCut && item.ShortCut2() == ShortCut2)
            return i;
    }
    return -1;
}

void TCodeEditKeyStrokes::AddKey(TCodeEditorCommand Command, uint16_t Key, TShiftState Shift)
{
    TCodeEditKeyStroke& item = Add();
    item.Key = Key;
    item.Shift = Shift;
    item.Command = Command;
}

void TCodeEditKeyStrokes::LoadDefaults()
{
    Clear();
    for (const TDefaultBinding& b : DefaultKeyMap)
        AddKey(b.Command, b.Key, b.Shift);
}

// ---- TKeyStrokeTranslator -------------------------------------------------------------------

TCodeEditorCommand TKeyStrokeTranslator::Translate(const TCodeEditKeyStrokes& Keystrokes, uint16_t Key,
                                                   TShiftState Shift)
{
    TCodeEditorCommand result = ecNone;
    // The pair is tried first, so a two-stroke binding wins over a single-stroke binding of its
    // second key.
    int i = Keystrokes.FindKey2(LastKey, LastShift, Key, Shift);
    if (i < 0)
        i = Keystrokes.FindKey(Key, Shift);
    if (i >= 0)
        result = Keystrokes.Items(i).Command;

    // A press that completes nothing replaces the remembered one and may itself start a pair. A
    // binding to ecNone counts as unbound here.
    if (result == ecNone && Key >= 30 && Key <= 145) {
        LastKey = Key;
        LastShift = Shift;
    } else if (result == ecNone && IsModifierKey(Key)) {
        // Pressing Shift, Ctrl or Alt on its way to the second stroke is not a stroke of its own:
        // forgetting the first stroke here would make every second stroke that needs a modifier
        // unreachable.
    } else {
        // A command was found, or the key cannot start a pair: the next press begins afresh.
        LastKey = 0;
        LastShift = 0;
    }
    return result;
}
