#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Colors.h"
#include "Font.h"

// Message boxes, input boxes, beeps and the common dialogs. The window backend shows real ones;
// tests install a scripted fake that answers from a list and records what was asked.

// Buttons and icons of a message box (the values the application passes).
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONHAND = 0x10,  // stop / error
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,  // warning
    MB_ICONASTERISK = 0x40,  // information
};
// Answers of a message box.
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// A file dialog's settings, as the application describes them.
struct TFileDialogSpec {
    std::string Title;
    std::string Filter;      // "Description|*.a;*.b|Description|*.c"
    int FilterIndex = 1;     // 1-based
    std::string DefaultExt;  // ".html"
    std::string FileName;    // preset name (bytes of the file system)
    std::string InitialDir;
    bool OverwritePrompt = false;
    bool FileMustExist = false;
    bool PathMustExist = false;
    bool AllowMultiSelect = false;
};

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // Flags: buttons | icon. Returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags) = 0;
    // A one-line input box; none when cancelled.
    virtual std::optional<std::string> InputBox(const std::string& Caption, const std::string& Prompt,
                                                const std::string& Default) = 0;
    // The platform's sound for a message box type (MB_ICONHAND, MB_ICONQUESTION, ... or MB_OK).
    virtual void Beep(unsigned Type) = 0;
    // The chosen file names (one unless AllowMultiSelect); none when cancelled.
    virtual std::optional<std::vector<std::string>> OpenFile(const TFileDialogSpec& Spec) = 0;
    virtual std::optional<std::string> SaveFile(const TFileDialogSpec& Spec) = 0;
    // A folder; none when cancelled.
    virtual std::optional<std::string> SelectFolder(const std::string& Title, const std::string& Initial) = 0;
    virtual std::optional<TColor> ChooseColor(TColor Initial) = 0;
    // FixedPitchOnly: list only fonts of fixed pitch.
    virtual std::optional<TFont> ChooseFont(const TFont& Initial, bool FixedPitchOnly) = 0;
};

IDialogs& Dialogs();
// nullptr goes back to the default, which answers every question with its first button or
// cancels (so nothing blocks where no window system is present). Returns the backend it replaces
// (nullptr for the default).
IDialogs* SetDialogsBackend(IDialogs* Backend);

// A message box preceded by its beep, as the application asks most questions.
int BeepAndAsk(const std::string& Text, const std::string& Caption, unsigned Flags);
