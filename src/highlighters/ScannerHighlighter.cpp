/*
 * Loads a line into the scanner, either as a NUL-terminated copy in a reusable buffer or where the
 * caller keeps it, then rewinds and reads the first token with the language's Next. From there
 * Next moves the scan position, and the token queries answer from the fields it leaves behind. A
 * checkpoint captures that state between two tokens so that a scan can resume mid-line. Attributes
 * are registered per token kind, which makes finding a token's look a plain array access.
 */
#include "ScannerHighlighter.h"

#include <cstring>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_ASAN 1
#endif
#endif

#ifdef ORVANE_ASAN
#include <sanitizer/asan_interface.h>
#define POISON_LINE_TAIL(addr, size) ASAN_POISON_MEMORY_REGION(addr, size)
#define UNPOISON_LINE_TAIL(addr, size) ASAN_UNPOISON_MEMORY_REGION(addr, size)
#else
#define POISON_LINE_TAIL(addr, size) ((void)(addr), (void)(size))
#define UNPOISON_LINE_TAIL(addr, size) ((void)(addr), (void)(size))
#endif

namespace {
// Stands for the line before the first SetLine: an empty line.
const unsigned char EmptyLine[1] = {0};
}  // namespace

TCharSet CharSetOf(const TCharFlags& Flags)
{
    TCharSet set;
    for (size_t c = 0; c < Flags.size(); ++c)
        if (Flags[c])
            set.set(c);
    return set;
}

// The token kind starts as NullKind over an empty line, so before the first SetLine the
// highlighter reports the end of the line and an empty token.
TScannerHighlighter::TScannerHighlighter(uint8_t NullKind, const TCharFlags& WordChars, bool Keeps,
                                         uint8_t InitialRange)
    : FTokenID(NullKind),
      FRange(InitialRange),
      FNullKind(NullKind),
      FKeepsRange(Keeps),
      FInitialRange(InitialRange),
      FIdentifierChars(CharSetOf(WordChars))
{
    FLine = EmptyLine;
}

TScannerHighlighter::~TScannerHighlighter()
{
    // The poison marks belong to the addresses, not to the array, so they are lifted before the
    // memory goes back to the heap.
    if (FLineBuffer)
        UNPOISON_LINE_TAIL(FLineBuffer.get(), FLineCapacity);
}

std::string_view TScannerHighlighter::GetToken() const
{
    return std::string_view(reinterpret_cast<const char*>(FLine) + FTokenPos, FRun - FTokenPos);
}

void TScannerHighlighter::SetLine(std::string_view NewValue, int LineNumber)
{
    const size_t need = NewValue.size() + 1;
    if (need > FLineCapacity) {
        if (FLineBuffer)
            UNPOISON_LINE_TAIL(FLineBuffer.get(), FLineCapacity);
        // Doubles from at least 256: a first line of 300 characters needs 301 bytes and gets 512.
        size_t capacity = FLineCapacity < 256 ? 256 : FLineCapacity;
        while (capacity < need)
            capacity *= 2;
        FLineBuffer = std::make_unique_for_overwrite<unsigned char[]>(capacity);
        FLineCapacity = capacity;
    } else {
        // The previous line may have been shorter, leaving bytes poisoned that this copy is about
        // to write. Since need is at least 1, a buffer exists here.
        UNPOISON_LINE_TAIL(FLineBuffer.get(), FLineCapacity);
    }
    unsigned char* line = FLineBuffer.get();
    // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
    if (!NewValue.empty())
        std::memcpy(line, NewValue.data(), NewValue.size());
    line[NewValue.size()] = 0;
    POISON_LINE_TAIL(line + need, FLineCapacity - need);
    FLine = line;
    FLineLength = NewValue.size();
    FRun = 0;
    FLineNumber = LineNumber;
    Next();
}

void TScannerHighlighter::SetLineInPlace(std::string_view NewValue, int LineNumber)
{
    // An empty view need not point at a readable NUL, so EmptyLine supplies one.
    FLine = NewValue.empty() ? EmptyLine : reinterpret_cast<const unsigned char*>(NewValue.data());
    FLineLength = NewValue.size();
    FRun = 0;
    FLineNumber = LineNumber;
    Next();
}

bool TScannerHighlighter::SaveCheckpoint(THighlighterCheckpoint& Checkpoint) const
{
    // The end of the line is no point to go on from, and RestoreCheckpoint refuses that kind too.
    if (FTokenID == FNullKind)
        return false;
    Checkpoint = {};
    Checkpoint.Pos = static_cast<int>(FRun);
    Checkpoint.State[0] = FRange;
    Checkpoint.State[1] = FTokenID;
    Checkpoint.State[2] = TokenState();
    return true;
}

bool TScannerHighlighter::RestoreCheckpoint(const THighlighterCheckpoint& Checkpoint)
{
    // Everything is checked before anything is assigned, so a refused checkpoint leaves the
    // scanner as it was. A position equal to the line's length is accepted, as the last token ends
    // there; the kind must stay below MaxTokenKinds because it indexes FKindAttributes.
    if (Checkpoint.Pos < 0 || static_cast<size_t>(Checkpoint.Pos) > FLineLength ||
        Checkpoint.State[1] >= MaxTokenKinds || Checkpoint.State[1] == FNullKind || Checkpoint.State[0] > 0xFF)
        return false;
    // The token's start is not saved, so GetToken is empty until Next reads on.
    FRun = FTokenPos = static_cast<size_t>(Checkpoint.Pos);
    FRange = static_cast<uint8_t>(Checkpoint.State[0]);
    FTokenID = static_cast<uint8_t>(Checkpoint.State[1]);
    SetTokenState(Checkpoint.State[2]);
    return true;
}

THighlighterAttributes* TScannerHighlighter::DefaultAttribute(int Index) const
{
    return Index >= 0 && Index < static_cast<int>(FDefaultAttributes.size()) ? FDefaultAttributes[Index] : nullptr;
}

THighlighterAttributes* TScannerHighlighter::MakeAttribute(const char* Name, TFontStyles Style,
                                                           std::initializer_list<uint8_t> Kinds, TColor Foreground,
                                                           TColor Background)
{
    auto made = std::make_unique<THighlighterAttributes>(Name);
    made->SetStyle(Style);
    made->SetForeground(Foreground);
    made->SetBackground(Background);
    THighlighterAttributes* attr = AddAttribute(std::move(made));
    // Kinds are not range-checked: each must be below MaxTokenKinds. A kind named again in a later
    // call takes the later attribute.
    for (const uint8_t kind : Kinds)
        FKindAttributes[kind] = attr;
    // Bound after the setters above, so giving the default look does not reach AttributeChanged
    // through this handler.
    attr->OnChange = TNotifyEvent::Bind<&TScannerHighlighter::AttributeChanged>(this);
    return attr;
}

void TScannerHighlighter::SetDefaultAttributes(THighlighterAttributes* Comment, THighlighterAttributes* Identifier,
                                               THighlighterAttributes* Key, THighlighterAttributes* String,
                                               THighlighterAttributes* Space)
{
    FDefaultAttributes = {Comment, Identifier, Key, String, Space};
}
