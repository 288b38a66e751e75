#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "HighlighterAttributes.h"
#include "MethodChain.h"
#include "TextUtils.h"
#include "platform/StringList.h"

// The scanner state between lines. Its meaning is private to each highlighter; the editor stores
// it per line and hands it back unchanged.
using TRange = uint32_t;

// A place inside a line from which a scan can go on without reading the line from its start: the
// offset where the next token begins and the highlighter's state there (private to it).
struct THighlighterCheckpoint {
    int Pos = 0;
    std::array<uint64_t, 8> State{};
};

// How far past a checkpoint a highlighter may have looked to reach its state there: a checkpoint
// stays good for a line whose first Pos + CheckpointLookahead characters are unchanged.
inline constexpr int CheckpointLookahead = 256;

// Indexes of DefaultAttribute.
enum : int {
    HL_ATTR_DEFAULT_COMMENT = 0,
    HL_ATTR_DEFAULT_IDENTIFIER = 1,
    HL_ATTR_DEFAULT_KEYWORD = 2,
    HL_ATTR_DEFAULT_STRING = 3,
    HL_ATTR_DEFAULT_WHITESPACE = 4,
};

// The base of every highlighter: turns one line into tokens with attributes and carries a range
// from line to line. It owns its attributes (kept in name order) and tells every subscriber when
// any of them changes.
//
// How an editor drives it: to paint a line, SetRange(stored range), SetLine(text, index), then
// GetTokenPos/GetToken/GetTokenAttribute/Next until EndOfLine; to scan ranges, ResetRange and
// GetRange for the first line, SetRange/SetLine/NextToEndOfLine/GetRange for each following one.
// The same (start range, text) must always give the same tokens and end range.
class TCustomHighlighter : public TObject {
public:
    TCustomHighlighter();
    ~TCustomHighlighter() override;
    TCustomHighlighter(const TCustomHighlighter&) = delete;
    TCustomHighlighter& operator=(const TCustomHighlighter&) = delete;

    virtual int AttrCount() const;
    // The attribute at Index in name order; none outside 0 .. AttrCount - 1.
    virtual THighlighterAttributes* Attribute(int Index) const;
    // 0 comment, 1 identifier, 2 keyword, 3 string, 4 whitespace; none when the language has none.
    virtual THighlighterAttributes* DefaultAttribute(int Index) const = 0;
    virtual std::string DefaultFilter() const { return FDefaultFilter; }
    // The characters a word is made of: 33 to 255 unless a language says otherwise.
    virtual TCharSet IdentifierChars() const;
    virtual bool DefaultFilterStored() const { return true; }
    virtual void SetDefaultFilter(const std::string& Value);
    virtual int Capabilities() const { return 2; }
    // The language's display name, also the name of its registry key.
    virtual std::string LanguageName() const { return "<Unknown>"; }
    virtual bool EndOfLine() const = 0;
    virtual TRange GetRange() const { return 0; }
    // The current token's text; valid until the next Next or SetLine.
    virtual std::string_view GetToken() const = 0;
    // None means the editor's own colours and font.
    virtual THighlighterAttributes* GetTokenAttribute() const = 0;
    virtual int GetTokenKind() const = 0;
    // 0-based index of the current token's first character.
    virtual int GetTokenPos() const = 0;
    virtual void Next() = 0;
    // Starts scanning a line; the text need stay valid only during the call.
    virtual void SetLine(std::string_view NewValue, int LineNumber) = 0;
    // SetLine for a text that stays valid and unchanged until the next SetLine and is followed by
    // a NUL: a highlighter may read it where it stands instead of keeping a copy.
    virtual void SetLineInPlace(std::string_view NewValue, int LineNumber) { SetLine(NewValue, LineNumber); }
    virtual void SetRange(TRange /*Value*/) {}
    virtual void ResetRange() {}
    virtual bool UsePresetSettings(int /*SettingIndex*/) { return false; }
    virtual void ListPresetSettings(TStrings& List) { List.Clear(); }
    // Colours and styles of every attribute under RootKey\Key (one subkey per attribute). Loading
    // stops at the first attribute whose subkey is missing and then answers false.
    virtual bool LoadFromRegistry(RegistryRoot RootKey, const std::string& Key);
    virtual bool SaveToRegistry(RegistryRoot RootKey, const std::string& Key);

    // Takes the attribute over; a second attribute of the same name raises "String list does not
    // allow duplicates" (and is freed).
    THighlighterAttributes* AddAttribute(std::unique_ptr<THighlighterAttributes> Attr);
    void SetAttributesOnChange(const TNotifyEvent& Event);
    // Fires the attribute-change chain, with the highlighter as the sender.
    void AttributeChanged(TObject* Sender);
    void HookAttributeChange(const TNotifyEvent& Event) { FAttrChangeHooks.Add(Event); }
    void UnhookAttributeChange(const TNotifyEvent& Event) { FAttrChangeHooks.Remove(Event); }
    // Called with the highlighter as the sender when it is being destroyed, so that no editor
    // keeps a highlighter that is gone.
    void AddFreeNotification(const TNotifyEvent& Event) { FFreeNotifications.Add(Event); }
    void RemoveFreeNotification(const TNotifyEvent& Event) { FFreeNotifications.Remove(Event); }
    // Reads the rest of the line's tokens, for the range at its end. A highlighter may go faster
    // than token by token, as long as it ends in the same state.
    virtual void NextToEndOfLine();
    // Goes on to the first token that ends after the 0-based position Pos, or to the end of the
    // line: the tokens a painter leaves out left of its first column, read as fast as the
    // highlighter can.
    virtual void NextToPosition(int Pos);
    // The state where the current token ends, for going on from there later; false where the
    // highlighter keeps none (at the end of the line, or where it cannot resume mid-line).
    virtual bool SaveCheckpoint(THighlighterCheckpoint& /*Checkpoint*/) const { return false; }
    // Right after SetRange and SetLine of a line whose text agrees with the one the checkpoint was
    // saved in (see CheckpointLookahead), goes on from the checkpoint: the current token becomes
    // an empty one at Checkpoint.Pos, and Next reads the tokens after it exactly as a scan from
    // the line's start would. False when it cannot; the scan must then be started again.
    virtual bool RestoreCheckpoint(const THighlighterCheckpoint& /*Checkpoint*/) { return false; }

private:
    TStringList FAttributes;
    TNotifyEventChain FAttrChangeHooks;
    TNotifyEventChain FFreeNotifications;
    std::string FDefaultFilter;
};
