// orvane-tokdump --lang LANG [--count] [--tabs N] FILE: what a highlighter makes of a file.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TokDump.h"
#include "ToolText.h"
#include "platform/StringList.h"

namespace {

constexpr const char* Usage = "usage: orvane-tokdump --lang LANG [--count] [--tabs N] FILE";
constexpr const char* Help =
    "Scans FILE with a highlighter as an editor does and prints, for each line, the range it starts\n"
    "in and every token: position, attribute and text.\n"
    "  --lang LANG  html, css, js, vbs, perl, php, or page (HTML with its script and style blocks)\n"
    "  --count      print only \"lines N tokens M bytes B\"\n"
    "  --tabs N     expand tabs to width N first, as painting does\n";

int Fail(const std::string& Message)
{
    std::fprintf(stderr, "orvane-tokdump: %s\n", Message.c_str());
    return 2;
}

// Reads a regular file's bytes into Lines as loading a document does (SetText of the whole text),
// with the bytes read into memory that is faulted in as one piece before the read, not a page at a
// time as the read fills it: a 10 MB file would otherwise take some 2,500 page faults before its
// first line is stored. False, with Lines untouched, for anything out of the ordinary (not a
// regular file, empty, larger than half the free memory, a read error, a file that grows while it
// is read): LoadFromFile then reads it and reports what is wrong.
bool LoadRegularFile(const std::string& FileName, TStringList& Lines)
{
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct Closer {
        int Fd;
        ~Closer() { ::close(Fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return false;
    const auto size = static_cast<uint64_t>(st.st_size);
    const long freePages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (freePages <= 0 || pageSize <= 0 ||
        size > static_cast<uint64_t>(freePages) * static_cast<uint64_t>(pageSize) / 2)
        return false;
    // One byte more than the file, to see whether it has grown since fstat.
    const size_t room = static_cast<size_t>(size) + 1;
    void* const map = ::mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        return false;
    struct Unmapper {
        void* Addr;
        size_t Size;
        ~Unmapper() { ::munmap(Addr, Size); }
    } unmapper{map, room};
#ifdef MADV_POPULATE_WRITE
    // Older kernels refuse it; the read then faults the pages in as before.
    (void)::madvise(map, room, MADV_POPULATE_WRITE);
#endif
    char* const buffer = static_cast<char*>(map);
    size_t got = 0;
    while (got < room) {
        const ssize_t n = ::read(fd, buffer + got, room - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    if (got == room)
        return false;
    Lines.SetText(std::string_view(buffer, got));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string lang;
    std::string file;
    bool haveLang = false;
    bool haveFile = false;
    bool count = false;
    int tabs = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help")
            return PrintHelp(Usage, Help);
        if (a == "--lang" || a == "--tabs") {
            if (i + 1 >= argc)
                return Fail(a + " needs a value; " + Usage);
            const std::string v = argv[++i];
            if (a == "--lang") {
                lang = v;
                haveLang = true;
            } else if (!ParseToolInt(v, 0, 256, tabs)) {
                return Fail("--tabs takes a tab width from 0 to 256, not \"" + v + "\"");
            }
        } else if (a == "--count") {
            count = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return Fail("unknown option \"" + a + "\"; " + Usage);
        } else if (haveFile) {
            return Fail(std::string("more than one file given; ") + Usage);
        } else {
            file = a;
            haveFile = true;
        }
    }
    if (!haveLang || !haveFile)
        return Fail(std::string(haveLang ? "no file given; " : "no language given; ") + Usage);

    const TTokDumpLang id = TokDumpLangFromName(lang);
    if (id == TTokDumpLang::Unknown)
        return Fail("unknown language \"" + lang + "\" (html, css, js, vbs, perl, php or page)");
    std::unique_ptr<TCustomHighlighter> highlighter = CreateTokDumpHighlighter(id);
    if (!highlighter)
        return Fail("the " + lang + " highlighter is not available yet");

    TStringList lines;
    try {
        if (!LoadRegularFile(file, lines))
            lines.LoadFromFile(file);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }

    const TTokDumpTotals totals = TokDump(*highlighter, lines, tabs, count ? nullptr : stdout);
    if (count)
        std::printf("lines %zu tokens %zu bytes %zu\n", totals.Lines, totals.Tokens, totals.Bytes);
    return std::fflush(stdout) == 0 ? 0 : 2;
}
