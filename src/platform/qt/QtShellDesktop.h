#pragma once

#include <QMimeDatabase>

#include "platform/ShellDesktop.h"

// The desktop's verbs on Linux: opening through xdg-open, the applications for a type and launching
// them through GIO, and moving to the desktop's shared trash (the freedesktop.org layout) through Qt.
class QtShellDesktop : public IShellDesktop {
public:
    TOpenState Open(const std::string& Path, std::string& Error, TOpenEnded Ended) override;
    std::string MimeType(const std::string& Path) override;
    std::vector<TDesktopApplication> ApplicationsFor(const std::string& MimeType) override;
    // As xdg-mime answers, else as GIO does (GIO knows an application's types only from the
    // folders' caches, which not every desktop keeps).
    std::string DefaultApplicationFor(const std::string& MimeType) override;
    bool OpenWith(const std::string& ApplicationId, const std::vector<std::string>& Paths, std::string& Error) override;
    bool MoveToTrash(const std::string& Path, std::string& Error) override;

    // Where the last MoveToTrash put the item (file-system bytes); empty after a failure.
    const std::string& LastTrashedPath() const { return FLastTrashedPath; }

private:
    QMimeDatabase FDatabase;
    std::string FLastTrashedPath;
};
