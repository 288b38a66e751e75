#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorCommands.h"
#include "platform/Exception.h"
#include "platform/KeyCodes.h"
#include "platform/Object.h"

// Raised by the key bindings: a shortcut pair that is bound already, or an index outside the
// collection.
class EKeyError : public Exception {
public:
    using Exception::Exception;
};

class TCodeEditKeyStrokes;

// One key binding: a key with its modifiers, optionally followed by a second stroke, and the
// command it stands for.
class TCodeEditKeyStroke : public TObject {
public:
    // Bindings are made by their collection (Add); Collection may be null for a free binding,
    // which then has nothing to be a duplicate of.
    explicit TCodeEditKeyStroke(TCodeEditKeyStrokes* Collection = nullptr) : FCollection(Collection) {}
    ~TCodeEditKeyStroke() override = default;

    // Copies the command and both strokes, without the duplicate check of the shortcut setters.
    void Assign(const TCodeEditKeyStroke& Source);
    // "ecUndo - Alt+BkSp": the command's identifier (or its number), " - ", the first shortcut's
    // text and, for a two-stroke binding, a blank and the second shortcut's text.
    std::string DisplayName() const;

    TShortCut ShortCut() const { return ::ShortCut(Key, Shift); }
    // Raise EKeyError "Shortcut already exists" when another binding of the collection already has
    // this pair of shortcuts; the binding is then left unchanged.
    void SetShortCut(TShortCut Value);
    TShortCut ShortCut2() const { return ::ShortCut(Key2, Shift2); }
    void SetShortCut2(TShortCut Value);

    TCodeEditKeyStrokes* Collection() const { return FCollection; }

    uint16_t Key = 0;       // first stroke
    TShiftState Shift = 0;
    uint16_t Key2 = 0;      // second stroke; 0 for a single-stroke binding
    TShiftState Shift2 = 0;
    TCodeEditorCommand Command = ecNone;

private:
    TCodeEditKeyStrokes* FCollection;
};

// The key map of one editor: an ordered collection of bindings. Lookups return the first match,
// so an earlier binding hides a later one with the same keys.
class TCodeEditKeyStrokes : public TObject {
public:
    explicit TCodeEditKeyStrokes(TObject* AOwner = nullptr) : FOwner(AOwner) {}
    ~TCodeEditKeyStrokes() override = default;
    TCodeEditKeyStrokes(const TCodeEditKeyStrokes&) = delete;
    TCodeEditKeyStrokes& operator=(const TCodeEditKeyStrokes&) = delete;

    // Appends a binding with every field 0.
    TCodeEditKeyStroke& Add();
    // Replaces the bindings by copies of Source's, in order.
    void Assign(const TCodeEditKeyStrokes& Source);
    void Clear();
    void Delete(int Index);
    int Count() const { return static_cast<int>(FItems.size()); }
    TCodeEditKeyStroke& Items(int Index) const;

    // The first single-stroke binding of Key with Shift; -1 when there is none.
    int FindKey(uint16_t Key, TShiftState Shift) const;
    // The first binding of both strokes; -1 when there is none.
    int FindKey2(uint16_t Key, TShiftState Shift, uint16_t Key2, TShiftState Shift2) const;
    // The first binding with both shortcut values; -1 when there is none.
    int FindShortcut2(TShortCut ShortCut, TShortCut ShortCut2) const;

    // Appends a single-stroke binding; duplicates are not checked.
    void AddKey(TCodeEditorCommand Command, uint16_t Key, TShiftState Shift);
    // Replaces the bindings by the default key map.
    void LoadDefaults();

    TObject* Owner() const { return FOwner; }

private:
    TObject* FOwner;
    std::vector<std::unique_ptr<TCodeEditKeyStroke>> FItems;
};

// Turns key presses into commands with the bindings, remembering an unbound key as the possible
// first stroke of a two-stroke binding. An editor owns one.
class TKeyStrokeTranslator {
public:
    // The command of the binding of (LastKey, LastShift) followed by (Key, Shift) when there is
    // one, else of (Key, Shift) alone, else ecNone.
    TCodeEditorCommand Translate(const TCodeEditKeyStrokes& Keystrokes, uint16_t Key, TShiftState Shift);

    uint16_t LastKey = 0;
    TShiftState LastShift = 0;
};
