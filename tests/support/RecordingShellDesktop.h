#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ShellDesktop.h"

// The desktop's verbs for tests: records one line per call ("open /path", "openwith ID /a /b",
// "trash /path"), answers types and applications from its tables, and fails the paths it is told
// to. It stands in for as long as it lives.
class RecordingShellDesktop : public IShellDesktop {
public:
    RecordingShellDesktop() { FPrevious = SetShellDesktopBackend(this); }
    ~RecordingShellDesktop() override { SetShellDesktopBackend(FPrevious); }
    RecordingShellDesktop(const RecordingShellDesktop&) = delete;
    RecordingShellDesktop& operator=(const RecordingShellDesktop&) = delete;

    TOpenState Open(const std::string& Path, std::string& Error, TOpenEnded Ended) override
    {
        Calls.push_back("open " + Path);
        if (Pending.count(Path)) {
            PendingEnds.push_back(std::move(Ended));
            return TOpenState::osPending;
        }
        return Answer(Path, Error) ? TOpenState::osOpened : TOpenState::osFailed;
    }
    std::string MimeType(const std::string& Path) override
    {
        const auto it = Types.find(Path);
        return it == Types.end() ? std::string() : it->second;
    }
    std::vector<TDesktopApplication> ApplicationsFor(const std::string& MimeType) override
    {
        const auto it = Applications.find(MimeType);
        return it == Applications.end() ? std::vector<TDesktopApplication>{} : it->second;
    }
    std::string DefaultApplicationFor(const std::string& MimeType) override
    {
        const auto it = Defaults.find(MimeType);
        return it == Defaults.end() ? std::string() : it->second;
    }
    bool OpenWith(const std::string& ApplicationId, const std::vector<std::string>& Paths, std::string& Error) override
    {
        std::string line = "openwith " + ApplicationId;
        for (const std::string& path : Paths)
            line += " " + path;
        Calls.push_back(line);
        return Paths.empty() ? true : Answer(Paths[0], Error);
    }
    bool MoveToTrash(const std::string& Path, std::string& Error) override
    {
        Calls.push_back("trash " + Path);
        return Answer(Path, Error);
    }

    std::vector<std::string> Calls;
    std::map<std::string, std::string> Types;                                  // path -> MIME type
    std::map<std::string, std::vector<TDesktopApplication>> Applications;     // MIME type -> applications
    std::map<std::string, std::string> Defaults;                               // MIME type -> default's id
    std::set<std::string> Failing;                                             // paths whose verbs fail
    std::set<std::string> Pending;  // paths whose opening is still at work when Open returns
    std::vector<TOpenEnded> PendingEnds;  // what each pending open calls when the test ends it

private:
    bool Answer(const std::string& Path, std::string& Error)
    {
        if (!Failing.count(Path))
            return true;
        Error = "refused by the test";
        return false;
    }

    IShellDesktop* FPrevious = nullptr;
};
