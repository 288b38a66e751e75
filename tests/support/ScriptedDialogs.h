#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

// Dialogs for tests: each question takes the next scripted answer of its kind (or, when none is
// left, the cancelling answer) and every call is recorded as one readable line:
//   beep 16 | message "Caption" "Text" 3 | input "Caption" "Prompt" | open | save | folder | color | font
// They answer for as long as they live, then the dialogs they replaced answer again.
class ScriptedDialogs : public IDialogs {
public:
    ScriptedDialogs() { FPrevious = SetDialogsBackend(this); }
    ~ScriptedDialogs() override { SetDialogsBackend(FPrevious); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    std::deque<int> MessageAnswers;
    std::deque<std::optional<std::string>> InputAnswers;
    std::deque<std::optional<std::vector<std::string>>> OpenAnswers;
    std::deque<std::optional<std::string>> SaveAnswers;
    std::deque<std::optional<std::string>> FolderAnswers;
    std::deque<std::optional<TColor>> ColorAnswers;
    std::deque<std::optional<TFont>> FontAnswers;

    const std::vector<std::string>& Calls() const { return FCalls; }
    // The texts of the message boxes shown, in order.
    std::vector<std::string> Messages() const;
    // The specifications the file dialogs were opened with.
    std::vector<TFileDialogSpec> FileDialogs;
    // What each font dialog was opened with.
    struct TFontRequest {
        TFont Initial;
        bool FixedPitchOnly;
    };
    std::vector<TFontRequest> FontRequests;

    int MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags) override;
    std::optional<std::string> InputBox(const std::string& Caption, const std::string& Prompt,
                                        const std::string& Default) override;
    void Beep(unsigned Type) override;
    std::optional<std::vector<std::string>> OpenFile(const TFileDialogSpec& Spec) override;
    std::optional<std::string> SaveFile(const TFileDialogSpec& Spec) override;
    std::optional<std::string> SelectFolder(const std::string& Title, const std::string& Initial) override;
    std::optional<TColor> ChooseColor(TColor Initial) override;
    std::optional<TFont> ChooseFont(const TFont& Initial, bool FixedPitchOnly) override;

private:
    IDialogs* FPrevious = nullptr;
    std::vector<std::string> FCalls;
    std::vector<std::string> FMessages;
};
