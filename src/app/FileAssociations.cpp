#include "FileAssociations.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/ScreenCursor.h"
#include "platform/ShellDesktop.h"
#include "platform/SysUtils.h"

namespace {

// The file types that get the verb, in the order they are written.
constexpr const char* VerbFileTypes[] = {"htmlfile", "httfile", "jsfile"};

// What the desktop knows those types and our own two by. HTML templates have no type of their
// own there: their content makes them HTML pages. Scripts are listed under both names the MIME
// database has used for them.
constexpr char ProjectMimeType[] = "text/x-orvane-project";
constexpr char SnippetMimeType[] = "text/x-orvane-snippet";
// Types other programs open too: the desktop's default for them must stay.
constexpr const char* SharedMimeTypes[] = {"text/html", "text/css", "application/javascript", "text/javascript"};
constexpr const char* OwnMimeTypes[] = {ProjectMimeType, SnippetMimeType};

constexpr char SNoBrowser[] = "The desktop has no web browser: no application is set up for web links or HTML pages.";

constexpr char SNotInDesktopEntry[] = "The program's path cannot be written in a desktop entry: ";

TDesktopCacheUpdater& CacheUpdater()
{
    static TDesktopCacheUpdater updater;
    return updater;
}

bool IsUtf8(std::string_view s)
{
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n;
        unsigned min;
        unsigned cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n >= s.size())
            return false;
        for (size_t k = 1; k <= n; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// One argument of an Exec key: always quoted, with the characters that are special inside quotes
// escaped, and "%" doubled so that it is not taken for a field code.
std::string ExecArgument(std::string_view Arg)
{
    std::string quoted = "\"";
    for (const char c : Arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
        if (c == '%')
            quoted += '%';
    }
    return quoted + "\"";
}

// A value of type string: the escapes of the desktop entry format, which a reader undoes before
// anything else (so the backslashes of a quoted argument are doubled once more).
std::string StringValue(std::string_view Value, const std::string& What)
{
    if (!IsUtf8(Value))
        throw EConvertError(SNotInDesktopEntry + What);
    std::string r;
    for (const char c : Value) {
        switch (c) {
        case '\\':
            r += "\\\\";
            break;
        case '\n':
            r += "\\n";
            break;
        case '\t':
            r += "\\t";
            break;
        case '\r':
            r += "\\r";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                throw EConvertError(SNotInDesktopEntry + What);
            r += c;
        }
    }
    return r;
}

std::string ExeNameForMessages(const std::string& ExeName)
{
    // The path is shown as the message's text; its control characters would break the box.
    std::string r;
    for (const char c : ExeName)
        r += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return r;
}

// Runs a program found on the search path with its output thrown away; false when it could not be
// started.
bool RunQuietly(const std::vector<std::string>& Args)
{
    std::vector<char*> argv;
    for (const std::string& a : Args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (started) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return started;
}

}  // namespace

// ---- registry --------------------------------------------------------------------------------

bool FileAssociationsPresent(TuRegistry& Registry)
{
    Registry.SetRoot(TRootKey::rkClassesRoot);
    Registry.SetKey(SAssociationVerbKey);
    return Registry.HasDefaultValue();
}

std::string WriteFileAssociations(TuRegistry& Registry)
{
    std::string firstFailure;
    auto failed = [&firstFailure](const std::string& Reason) {
        if (firstFailure.empty())
            firstFailure = Reason.empty() ? std::string(SAssociationFailed) : Reason;
    };
    Registry.SetRoot(TRootKey::rkClassesRoot);
    for (const char* type : VerbFileTypes) {
        const std::string verb = std::string("\\") + type + "\\shell\\Brisel\\";
        Registry.SetKey(verb);
        if (!Registry.WriteString("", SAssociationVerb))
            failed(Registry.LastError());
        Registry.SetKey(verb + "command");
        if (!Registry.WriteString("", ShellOpenCommand()))
            failed(Registry.LastError());
    }
    if (!Registry.RegisterFileType(".bsj", "Brisel.Project", "Brisel project", "text/plain", true, 1))
        failed(Registry.LastError());
    if (!Registry.RegisterFileType(".bcn", "Brisel.CodeSnippet", "Brisel Code Snippet", "text/plain", true, 1))
        failed(Registry.LastError());
    try {
        WriteDesktopEntry();
    } catch (const Exception& E) {
        failed(E.Message());
    }
    return firstFailure;
}

void AssociateFileTypes(TuRegistry& Registry, bool Forced)
{
    if (FileAssociationsPresent(Registry) && !Forced)
        return;
    if (!Forced && BeepAndAsk(SAssociateQuestion, "Confirm", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    std::string failure;
    {
        // Asking the desktop for its defaults and rebuilding its caches runs its tools, which may
        // take seconds on a busy machine.
        const THourGlass busy;
        failure = WriteFileAssociations(Registry);
    }
    if (!failure.empty()) {
        Dialogs().Beep(MB_ICONHAND);
        Dialogs().MessageBox(std::string(SAssociationFailed) + "\n" + failure, "Error", MB_OK | MB_ICONHAND);
        return;
    }
    if (Forced) {
        Dialogs().Beep(MB_ICONEXCLAMATION);
        Dialogs().MessageBox(SFilesAssociated, "Information", MB_OK | MB_ICONASTERISK);
    }
}

// ---- desktop ----------------------------------------------------------------------------------

namespace {

// An XDG base folder, with a trailing "/": the variable when it holds an absolute path (a relative
// one is not valid and is ignored, as the desktop ignores it), else its place under HOME.
std::string XdgBaseFolder(const char* Variable, const char* UnderHome)
{
    if (const char* xdg = std::getenv(Variable); xdg && *xdg == '/')
        return IncludeTrailingPathDelimiter(xdg);
    if (const char* home = std::getenv("HOME"); home && *home)
        return IncludeTrailingPathDelimiter(home) + UnderHome;
    return "/tmp/";
}

}  // namespace

std::string UserDataFolder() { return XdgBaseFolder("XDG_DATA_HOME", ".local/share/"); }

std::string UserConfigFolder() { return XdgBaseFolder("XDG_CONFIG_HOME", ".config/"); }

std::string DesktopEntryFileName() { return UserDataFolder() + "applications/" + SDesktopEntryId; }

std::string MimeAppsListFileName() { return UserConfigFolder() + "mimeapps.list"; }

std::string MimePackageFileName() { return UserDataFolder() + "mime/packages/orvane.xml"; }

std::string DesktopEntryText(const std::string& ExeName)
{
    std::string types;
    for (const char* type : SharedMimeTypes)
        types += std::string(type) + ";";
    for (const char* type : OwnMimeTypes)
        types += std::string(type) + ";";
    // Not shown in the menus: like the verb, it only offers the program for files of those types.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Orvane\n"
           "Comment=Edit with Orvane\n"
           "Exec=" +
           StringValue(ExecArgument(ExeName) + " %f", ExeNameForMessages(ExeName)) +
           "\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "MimeType=" +
           types + "\n";
}

std::string MimePackageText()
{
    return std::string(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"") +
           ProjectMimeType +
           "\">\n"
           "    <comment>Brisel project</comment>\n"
           "    <sub-class-of type=\"text/plain\"/>\n"
           "    <glob pattern=\"*.bsj\"/>\n"
           "  </mime-type>\n"
           "  <mime-type type=\"" +
           SnippetMimeType +
           "\">\n"
           "    <comment>Brisel Code Snippet</comment>\n"
           "    <sub-class-of type=\"text/plain\"/>\n"
           "    <glob pattern=\"*.bcn\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

void WriteDesktopEntry()
{
    const std::string entry = DesktopEntryText(AppPaths::ExeName());
    // Before the entry exists: once the desktop knows it, it may already count as the default.
    KeepDesktopDefaults();
    const std::string entryFile = DesktopEntryFileName(), packageFile = MimePackageFileName();
    ForceDirectories(ExtractFilePath(entryFile));
    ForceDirectories(ExtractFilePath(packageFile));
    WriteFileAtomically(packageFile, MimePackageText());
    WriteFileAtomically(entryFile, entry);
    const std::string folder = UserDataFolder();
    if (const TDesktopCacheUpdater& updater = CacheUpdater())
        updater(folder);
    else
        RunDesktopCacheTools(folder);
}

void SetDesktopCacheUpdater(TDesktopCacheUpdater Updater) { CacheUpdater() = std::move(Updater); }

void RunDesktopCacheTools(const std::string& DataFolder)
{
    // Either tool may be missing: the files then take effect when the desktop next rebuilds its
    // caches.
    RunQuietly({"update-mime-database", DataFolder + "mime"});
    RunQuietly({"update-desktop-database", DataFolder + "applications"});
}

// ---- the desktop's defaults ----------------------------------------------------------------------

std::string KeepDefaultApplications(const std::string& MimeAppsList,
                                    const std::vector<std::pair<std::string, std::string>>& Defaults)
{
    constexpr std::string_view group = "[Default Applications]";
    // Where the first group of defaults begins its entries (npos: there is none), and the types it
    // (or any later group of that name, which the desktop reads as the same) names already.
    size_t entriesAt = std::string::npos;
    std::vector<std::string> named;
    bool inDefaults = false;
    for (size_t at = 0; at < MimeAppsList.size();) {
        size_t end = MimeAppsList.find('\n', at);
        end = end == std::string::npos ? MimeAppsList.size() : end + 1;
        const std::string_view line = TrimView(std::string_view(MimeAppsList).substr(at, end - at));
        if (!line.empty() && line.front() == '[') {
            inDefaults = line == group;
            if (inDefaults && entriesAt == std::string::npos)
                entriesAt = end;
        } else if (inDefaults && !line.empty() && line.front() != '#') {
            if (const size_t eq = line.find('='); eq != std::string_view::npos)
                named.emplace_back(TrimView(line.substr(0, eq)));
        }
        at = end;
    }
    // New lines end as the file's do.
    const std::string lineBreak = MimeAppsList.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    std::string added;
    for (const auto& [type, application] : Defaults) {
        if (type.empty() || application.empty() || std::find(named.begin(), named.end(), type) != named.end())
            continue;
        named.push_back(type);
        added += type + "=" + application + lineBreak;
    }
    if (added.empty())
        return MimeAppsList;
    std::string result = MimeAppsList;
    if (entriesAt == std::string::npos) {
        if (!result.empty() && result.back() != '\n')
            result += lineBreak;
        result += std::string(group) + lineBreak + added;
        return result;
    }
    // A group line that ends the file without a line break gets one before the entries.
    if (entriesAt == result.size() && !result.empty() && result.back() != '\n') {
        result += lineBreak;
        entriesAt = result.size();
    }
    result.insert(entriesAt, added);
    return result;
}

void KeepDesktopDefaults()
{
    std::vector<std::pair<std::string, std::string>> defaults;
    for (const char* type : SharedMimeTypes) {
        const std::string application = ShellDesktop().DefaultApplicationFor(type);
        if (!application.empty() && application != SDesktopEntryId)
            defaults.emplace_back(type, application);
    }
    if (defaults.empty())
        return;
    const std::string fileName = MimeAppsListFileName();
    const std::string old = FileExists(fileName) ? ReadFileBytes(fileName) : std::string();
    const std::string kept = KeepDefaultApplications(old, defaults);
    if (kept == old)
        return;
    ForceDirectories(ExtractFilePath(fileName));
    WriteFileAtomically(fileName, kept);
}

bool OpenInWebBrowser(const std::string& Path, std::string& Error)
{
    IShellDesktop& desktop = ShellDesktop();
    std::string pageType = desktop.MimeType(Path);
    if (pageType.empty())
        pageType = "text/html";
    for (const std::string& type : {std::string("x-scheme-handler/http"), std::string("x-scheme-handler/https"), pageType}) {
        const std::string application = desktop.DefaultApplicationFor(type);
        if (application.empty() || application == SDesktopEntryId)
            continue;
        return desktop.OpenWith(application, {Path}, Error);
    }
    Error = SNoBrowser;
    return false;
}
