#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/ShellContextMenu.h"

// The context menu on screen for tests: keeps each menu it was asked to show and answers with the
// next command from its script (0, dismissed, when the script is empty); keeps the properties it
// was asked to show. It stands in for as long as it lives.
class ScriptedContextMenu : public IContextMenuUI {
public:
    ScriptedContextMenu() { FPrevious = SetContextMenuUIBackend(this); }
    ~ScriptedContextMenu() override { SetContextMenuUIBackend(FPrevious); }
    ScriptedContextMenu(const ScriptedContextMenu&) = delete;
    ScriptedContextMenu& operator=(const ScriptedContextMenu&) = delete;

    int TrackPopupMenu(const TContextMenu& Menu, TPoint Point, void*) override
    {
        Shown.push_back(Menu);
        Points.push_back(Point);
        if (Answers.empty())
            return 0;
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void ShowProperties(const TShellProperties& Properties, void*) override { PropertiesShown.push_back(Properties); }

    // The captions of a menu as one line, "-" for a separator, a sub-menu as "Caption[a,b]", the
    // default item marked "*" and a disabled one "~".
    static std::string Layout(const TContextMenu& Menu)
    {
        std::string line;
        for (const TContextMenuItem& item : Menu) {
            if (!line.empty())
                line += ' ';
            if (item.IsSeparator()) {
                line += '-';
                continue;
            }
            if (item.Default)
                line += '*';
            if (!item.Enabled)
                line += '~';
            line += item.Caption;
            if (!item.SubItems.empty()) {
                std::string sub;
                for (const TContextMenuItem& s : item.SubItems)
                    sub += (sub.empty() ? "" : ",") + s.Caption;
                line += "[" + sub + "]";
            }
        }
        return line;
    }

    std::deque<int> Answers;
    std::vector<TContextMenu> Shown;
    std::vector<TPoint> Points;
    std::vector<TShellProperties> PropertiesShown;

private:
    IContextMenuUI* FPrevious = nullptr;
};
