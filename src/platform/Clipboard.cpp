/*
 * Routes clipboard calls to the installed backend, or to one shared in-memory clipboard while none
 * is set. The text helpers look the backend up on each call, so they follow a change at once.
 */
#include "Clipboard.h"

#include <utility>

namespace {
TMemoryClipboard& MemoryClipboard()
{
    static TMemoryClipboard clipboard;
    return clipboard;
}
IClipboard* gBackend = nullptr;
}  // namespace

bool TMemoryClipboard::HasFormat(const std::string& Format) const
{
    for (const auto& f : FFormats)
        if (f.first == Format)
            return true;
    return false;
}

std::string TMemoryClipboard::GetData(const std::string& Format) const
{
    for (const auto& f : FFormats)
        if (f.first == Format)
            return f.second;
    return {};
}

IClipboard& Clipboard() { return gBackend ? *gBackend : MemoryClipboard(); }

// Returns the previous pointer so that a caller can put it back; null brings the in-memory
// clipboard back.
IClipboard* SetClipboardBackend(IClipboard* Backend) { return std::exchange(gBackend, Backend); }

bool ClipboardHasText() { return Clipboard().HasFormat(CF_TEXT_FORMAT); }

std::string ClipboardGetText() { return Clipboard().GetData(CF_TEXT_FORMAT); }

void ClipboardSetText(const std::string& Text) { Clipboard().SetData({{CF_TEXT_FORMAT, Text}}); }
