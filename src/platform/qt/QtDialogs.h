#pragma once

#include "platform/Dialogs.h"

#include <QString>

// The dialogs on Qt: message boxes, input boxes, beeps and the common dialogs, parented to the
// application's active window.
class QtDialogs : public IDialogs {
public:
    int MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags) override;
    std::optional<std::string> InputBox(const std::string& Caption, const std::string& Prompt,
                                        const std::string& Default) override;
    void Beep(unsigned Type) override;
    std::optional<std::vector<std::string>> OpenFile(const TFileDialogSpec& Spec) override;
    std::optional<std::string> SaveFile(const TFileDialogSpec& Spec) override;
    std::optional<std::string> SelectFolder(const std::string& Title, const std::string& Initial) override;
    std::optional<TColor> ChooseColor(TColor Initial) override;
    std::optional<TFont> ChooseFont(const TFont& Initial, bool FixedPitchOnly) override;

    // "Description|*.a;*.b|..." as Qt writes filters: "Description (*.a *.b);;...".
    static QString QtFilter(const std::string& Filter, int Index, QString* Selected);
};
