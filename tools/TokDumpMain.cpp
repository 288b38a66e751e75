// orvane-tokdump --lang LANG [--count] [--tabs N] FILE: what a highlighter makes of a file.
#include <cstdio>
#include <exception>
#include <string>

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
        // As the string list reads a file: in pieces, each split into lines as it comes in, so
        // the text passes through a small buffer that stays in the cache instead of a copy of the
        // whole file that must first be faulted in and then read a second time. (The editor's
        // open path reads the whole file at once, for its line ends and the save check.)
        lines.LoadFromFile(file);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }

    const TTokDumpTotals totals = TokDump(*highlighter, lines, tabs, count ? nullptr : stdout);
    if (count)
        std::printf("lines %zu tokens %zu bytes %zu\n", totals.Lines, totals.Tokens, totals.Bytes);
    return std::fflush(stdout) == 0 ? 0 : 2;
}
