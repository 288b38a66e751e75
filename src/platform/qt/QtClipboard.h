#pragma once

#include "platform/Clipboard.h"

// The desktop's clipboard. Plain text travels as text/plain through the code page (so other
// programs read and write ordinary text), with the desktop's line ends: the program's CR LF goes
// out as LF, and text read back has every line end (LF, CR LF or CR) as CR LF. Every other format
// is the program's private bytes under its own MIME type, unchanged. All formats of one copy go
// into one clipboard entry, in the order given. Reading the text (to paste it) reports the
// characters the code page lacks, which became "?" (FromDesktopQString).
class QtClipboard : public IClipboard {
public:
    bool HasFormat(const std::string& Format) const override;
    std::string GetData(const std::string& Format) const override;
    void SetData(const TFormats& Formats) override;
    TFormats GetAll() const override;
};
