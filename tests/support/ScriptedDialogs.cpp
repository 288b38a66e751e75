/*
 * Answers dialogs at once, without showing them: a question is recorded, then Next takes the front
 * answer from the queue of its kind. With separate queues, the script fixes the order within a
 * kind but not between kinds; FCalls shows the order in which the calls came.
 */
#include "ScriptedDialogs.h"

namespace {
template <typename T>
T Next(std::deque<T>& answers, T none)
{
    // Needed because front() and pop_front() are undefined on an empty deque. A scripted empty
    // optional is an answer too, and cancels one dialog in mid-script.
    if (answers.empty())
        return none;
    T answer = answers.front();
    answers.pop_front();
    return answer;
}
}  // namespace

std::vector<std::string> ScriptedDialogs::Messages() const { return FMessages; }

int ScriptedDialogs::MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags)
{
    FCalls.push_back("message \"" + Caption + "\" \"" + Text + "\" " + std::to_string(Flags));
    FMessages.push_back(Text);
    int none = IDOK;
    // The low four bits hold the button set; icon and other flags are masked off. A yes/no box has
    // no cancel button, so it falls back to IDNO.
    switch (Flags & 0xF) {
    case MB_YESNO:
        none = IDNO;
        break;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
        none = IDCANCEL;
        break;
    }
    return Next(MessageAnswers, none);
}

std::optional<std::string> ScriptedDialogs::InputBox(const std::string& Caption, const std::string& Prompt,
                                                     const std::string&)
{
    FCalls.push_back("input \"" + Caption + "\" \"" + Prompt + "\"");
    return Next(InputAnswers, std::optional<std::string>());
}

void ScriptedDialogs::Beep(unsigned Type) { FCalls.push_back("beep " + std::to_string(Type)); }

std::optional<std::vector<std::string>> ScriptedDialogs::OpenFile(const TFileDialogSpec& Spec)
{
    FCalls.push_back("open");
    // Open and save dialogs share this list; the "open" and "save" lines tell them apart.
    FileDialogs.push_back(Spec);
    return Next(OpenAnswers, std::optional<std::vector<std::string>>());
}

std::optional<std::string> ScriptedDialogs::SaveFile(const TFileDialogSpec& Spec)
{
    FCalls.push_back("save");
    FileDialogs.push_back(Spec);
    return Next(SaveAnswers, std::optional<std::string>());
}

std::optional<std::string> ScriptedDialogs::SelectFolder(const std::string&, const std::string&)
{
    FCalls.push_back("folder");
    return Next(FolderAnswers, std::optional<std::string>());
}

std::optional<TColor> ScriptedDialogs::ChooseColor(TColor)
{
    FCalls.push_back("color");
    return Next(ColorAnswers, std::optional<TColor>());
}

std::optional<TFont> ScriptedDialogs::ChooseFont(const TFont& Initial, bool FixedPitchOnly)
{
    FCalls.push_back("font");
    FontRequests.push_back({Initial, FixedPitchOnly});
    return Next(FontAnswers, std::optional<TFont>());
}
