// orvane-snip --app DIR COMMAND ...: the code-snippet marker routines on pages, with DIR standing
// for the program's own folder (its snippets folder is found from there as the program finds it).
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "ToolText.h"
#include "app/SnippetMarkers.h"
#include "app/SnippetUpdate.h"
#include "platform/AppPaths.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"

namespace {

constexpr const char* Usage =
    "usage: orvane-snip --app DIR (list PAGE | count PAGE | extract PAGE NAME | update PAGE...)";
constexpr const char* Help =
    "DIR stands for the program's folder: snippets are taken from DIR/snippets, or from DIR itself\n"
    "when it has no such folder.\n"
    "  list PAGE          the name of every start marker (escaped), then count N\n"
    "  count PAGE         count N, the number of start markers\n"
    "  extract PAGE NAME  the lines of the blocks named NAME (escaped), then extracted 0|1\n"
    "  update PAGE...     Update code snippets on each PAGE in order, writing it as the command does:\n"
    "                     PAGE<TAB>N (blocks rewritten) or PAGE<TAB>error: MESSAGE\n"
    "Exit 0 when the command ran (also when a page failed); 2 for bad usage or an unreadable PAGE.\n";

int Fail(const std::string& Message)
{
    std::fprintf(stderr, "orvane-snip: %s\n", Message.c_str());
    return 2;
}

void Print(const std::string& Text) { std::fwrite(Text.data(), 1, Text.size(), stdout); }

void PrintLines(const TStrings& Lines)
{
    for (int i = 0; i < Lines.Count(); ++i)
        Print(EscapeToolText(Lines[i]) + "\n");
}

// Returns the exit status for one command. The update branch leaves early because it takes any
// number of pages and catches errors page by page; the other three share one argument check and
// one try block.
int Run(const std::string& Command, const std::vector<std::string>& Args)
{
    if (Command == "update") {
        if (Args.empty())
            return Fail(std::string("update needs a page; ") + Usage);
        // One source serves every page of the run. SnippetsFolder() depends on the name main
        // passes to AppPaths::SetExeName, so that call has to come before Run.
        TSnippetSource snippets(SnippetsFolder());
        for (const std::string& page : Args) {
            try {
                // The whole row is built before Print is called, so if the update throws, no half
                // row appears and the page gets just the error row from the handler.
                Print(page + "\t" + std::to_string(UpdateSnippetsInFile(page, snippets)) + "\n");
            } catch (const std::exception& E) {
                Print(page + "\terror: " + EscapeToolText(E.what()) + "\n");
            }
        }
        // A page that failed has been reported in its own row, so the status stays 0 and the pages
        // after it were still tried.
        return 0;
    }
    // An unknown command also gets 1 here, but the name test below refuses it whatever its
    // argument count.
    const size_t wanted = Command == "extract" ? 2 : 1;
    if ((Command != "list" && Command != "count" && Command != "extract") || Args.size() != wanted)
        return Fail(Usage);
    try {
        TStringList lines;
        if (Command == "list") {
            // The list is filled before anything is printed, so an exception leaves standard
            // output empty and ends in status 2.
            const int count = ListSnippets(Args[0], lines);
            PrintLines(lines);
            Print("count " + std::to_string(count) + "\n");
        } else if (Command == "count") {
            Print("count " + std::to_string(CountSnippets(Args[0])) + "\n");
        } else {
            const bool extracted = ExtractSnippet(Args[0], Args[1], lines);
            PrintLines(lines);
            Print(std::string("extracted ") + (extracted ? "1" : "0") + "\n");
        }
    } catch (const std::exception& E) {
        return Fail(E.what());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--help")
        return PrintHelp(Usage, Help);
    // Three arguments are the least that make sense: --app, DIR and COMMAND. That also keeps
    // begin() + 3 below within the vector: "--app d list p" gives Run the command "list" and the
    // single argument "p".
    if (args.size() < 3 || args[0] != "--app")
        return Fail(Usage);
    if (!DirectoryExists(args[1]))
        return Fail("no folder " + args[1]);
    // Only the folder part matters, and no file of this name is looked for here. ExpandFileName
    // makes a relative DIR absolute first.
    AppPaths::SetExeName(IncludeTrailingPathDelimiter(ExpandFileName(args[1])) + "orvane");
    const int status = Run(args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    // Output is buffered, so a failed write may show up only at this flush; it then replaces even
    // a status of 0 with 2.
    return std::fflush(stdout) == 0 ? status : 2;
}
