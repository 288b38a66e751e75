#pragma once

#include <string>
#include <utility>
#include <vector>

// The clipboard: a set of formats, each holding bytes. "text/plain" holds code page text; other
// names are the program's private formats. The window backend installs the desktop's clipboard;
// without one, an in-process clipboard serves (tools and tests).
class IClipboard {
public:
    using TFormats = std::vector<std::pair<std::string, std::string>>;

    virtual ~IClipboard() = default;
    virtual bool HasFormat(const std::string& Format) const = 0;
    // The data of a format; empty when the clipboard does not hold it.
    virtual std::string GetData(const std::string& Format) const = 0;
    // Replaces everything on the clipboard by these formats, given in order of preference.
    virtual void SetData(const TFormats& Formats) = 0;
    // Everything the clipboard holds that this program can read back, in order.
    virtual TFormats GetAll() const = 0;
};

inline constexpr const char* CF_TEXT_FORMAT = "text/plain";

IClipboard& Clipboard();
// nullptr goes back to the in-process clipboard. Returns the backend it replaces (nullptr for the
// in-process one), for whoever installs one for a while to put back.
IClipboard* SetClipboardBackend(IClipboard* Backend);

bool ClipboardHasText();
std::string ClipboardGetText();
void ClipboardSetText(const std::string& Text);

// The in-process clipboard.
class TMemoryClipboard : public IClipboard {
public:
    bool HasFormat(const std::string& Format) const override;
    std::string GetData(const std::string& Format) const override;
    void SetData(const TFormats& Formats) override { FFormats = Formats; }
    TFormats GetAll() const override { return FFormats; }

private:
    TFormats FFormats;
};
