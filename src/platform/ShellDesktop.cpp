/*
 * Hands out the installed desktop backend, or a built-in one whose actions fail with a fixed
 * message and whose queries answer empty, so callers need no null test. The backend is not owned
 * here and must be replaced before it is destroyed.
 */
#include "ShellDesktop.h"

#include <utility>

namespace {

const char* const NoDesktop = "No desktop is available to do this.";

class TNoDesktop : public IShellDesktop {
public:
    TOpenState Open(const std::string&, std::string& Error, TOpenEnded) override
    {
        Error = NoDesktop;
        return TOpenState::osFailed;
    }
    std::string MimeType(const std::string&) override { return std::string(); }
    std::vector<TDesktopApplication> ApplicationsFor(const std::string&) override { return {}; }
    std::string DefaultApplicationFor(const std::string&) override { return std::string(); }
    bool OpenWith(const std::string&, const std::vector<std::string>&, std::string& Error) override
    {
        Error = NoDesktop;
        return false;
    }
    bool MoveToTrash(const std::string&, std::string& Error) override
    {
        Error = NoDesktop;
        return false;
    }
};

IShellDesktop* gBackend = nullptr;

}  // namespace

IShellDesktop& ShellDesktop()
{
    static TNoDesktop none;
    return gBackend ? *gBackend : none;
}

IShellDesktop* SetShellDesktopBackend(IShellDesktop* Backend) { return std::exchange(gBackend, Backend); }

std::string FileUri(const std::string& Path)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char ch : Path) {
        // A plain char may be negative, and c >> 4 would then index before hex.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~' || c == '/') {
            uri += ch;
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 0xF];
        }
    }
    return uri;
}
