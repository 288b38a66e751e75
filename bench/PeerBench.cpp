// Side by side with QScintilla, the editor component a page author would otherwise use: the same
// generated files of about 10 MB (html, css, js, perl, php and a page with script and style
// blocks), in the same run.
//
// For each file it prints, as medians of several runs (ours and QScintilla's taken in turns):
// - scan: our highlighter over the stored lines as orvane-tokdump --count drives it (the range
//   scan of every line, then every line token by token as painting reads it), against
//   QScintilla's styling of the whole document alone (the text already loaded);
// - whole: the file on disk to every line stored and coloured. Ours is the orvane-tokdump --count
//   process, timed from its start to its exit, next to the in-process read and line storage
//   alone; QScintilla's is reading the file, loading it into a document (undo off) and styling it.
// The php file is wrapped in "<?php" and "?>" lines so that QScintilla's HTML lexer styles its
// body as PHP; both sides read the same files.
//
// QScintilla is a benchmark peer only: this program is built only when the Debian package is
// installed, and nothing else links it.
#include <Qsci/qscilexer.h>
#include <Qsci/qscilexercss.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qsciscintilla.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ScanTexts.h"
#include "TokDump.h"
#include "platform/StringList.h"

extern char** environ;

namespace {

constexpr const char* Usage =
    "usage: orvane_bench_peer [--runs N] [--mb N] [--tokdump PATH] [--keep DIR] [--only NAME]";
constexpr const char* Help =
    "Scans the same generated files with our highlighters and with QScintilla's lexers and prints\n"
    "both speeds and their ratio (ours / QScintilla's), for the scan alone and for the whole way\n"
    "from a file on disk to every line coloured.\n"
    "  --runs N       runs per figure, the median is printed (default 5)\n"
    "  --mb N         size of each generated file in MB (default 10)\n"
    "  --tokdump PATH the orvane-tokdump to time (default: the one of this build)\n"
    "  --keep DIR     write the generated files into DIR and keep them\n"
    "  --only NAME    one file only: html, css, js, perl, php or page\n";

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point Start)
{
    return std::chrono::duration<double>(Clock::now() - Start).count();
}

double Median(std::vector<double> V)
{
    std::sort(V.begin(), V.end());
    const size_t n = V.size();
    return n % 2 ? V[n / 2] : (V[n / 2 - 1] + V[n / 2]) / 2;
}

double MedianOf(int Runs, const std::function<double()>& Run)
{
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i)
        times.push_back(Run());
    return Median(times);
}

// Medians of two measurements taken in turns, so that a slower or faster stretch of the machine
// (other work, clock changes) falls on both sides of a ratio alike rather than on one.
std::pair<double, double> MedianOfTurns(int Runs, const std::function<double()>& RunA,
                                        const std::function<double()>& RunB)
{
    std::vector<double> a, b;
    for (int i = 0; i < Runs; ++i) {
        a.push_back(RunA());
        b.push_back(RunB());
    }
    return {Median(a), Median(b)};
}

struct TPeerFile {
    const char* Name;
    const char* TokDumpLang;
    TTokDumpLang Lang;
    std::function<QsciLexer*()> Lexer;
    std::string Text;
    std::string Path;
};

std::string ReadFile(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    std::string text;
    in.seekg(0, std::ios::end);
    text.resize(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

void WriteFile(const std::string& Path, const std::string& Text)
{
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out.write(Text.data(), static_cast<std::streamsize>(Text.size()));
    if (!out)
        throw std::runtime_error("cannot write " + Path);
}

// A QScintilla document with the lexer of the file, never shown.
class TPeer {
public:
    explicit TPeer(QsciLexer* Lexer) : FLexer(Lexer)
    {
        FEdit.setLexer(FLexer.get());
        FEdit.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 0ul);
        FEdit.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0ul);
    }
    ~TPeer() { FEdit.setLexer(nullptr); }

    void Load(const std::string& Text)
    {
        FEdit.SendScintilla(QsciScintillaBase::SCI_CLEARALL);
        FEdit.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(Text.size()), Text.data());
    }
    void Style() { FEdit.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0ul, static_cast<long>(-1)); }
    long EndStyled() const { return FEdit.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED); }
    long Length() const { return FEdit.SendScintilla(QsciScintillaBase::SCI_GETLENGTH); }

private:
    std::unique_ptr<QsciLexer> FLexer;
    QsciScintilla FEdit;
};

// Runs orvane-tokdump --count on the file and returns the seconds from its start to its exit.
double TimeTokDump(const std::string& TokDump, const char* Lang, const std::string& Path)
{
    std::string argLang = Lang;
    std::vector<char*> argv = {const_cast<char*>(TokDump.c_str()), const_cast<char*>("--lang"), argLang.data(),
                               const_cast<char*>("--count"), const_cast<char*>(Path.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, TokDump.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + TokDump);
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = SecondsSince(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(TokDump + " failed on " + Path);
    return seconds;
}

int Fail(const std::string& Message)
{
    std::fprintf(stderr, "orvane_bench_peer: %s\n", Message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    double mb = 10;
    std::string tokdump = ORVANE_TOKDUMP_PATH;
    std::string keep;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::printf("%s\n%s", Usage, Help);
            return 0;
        }
        if (i + 1 >= argc)
            return Fail("unknown option or missing value \"" + a + "\"; " + Usage);
        const std::string v = argv[++i];
        if (a == "--runs")
            runs = std::max(1, std::atoi(v.c_str()));
        else if (a == "--mb")
            mb = std::max(0.01, std::atof(v.c_str()));
        else if (a == "--tokdump")
            tokdump = v;
        else if (a == "--keep")
            keep = v;
        else if (a == "--only")
            only = v;
        else
            return Fail("unknown option \"" + a + "\"; " + Usage);
    }
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    const size_t size = static_cast<size_t>(mb * 1e6);
    std::vector<TPeerFile> files = {
        {"html", "html", TTokDumpLang::Html, [] { return new QsciLexerHTML; }, ScanTexts::LangText(0, size), {}},
        {"css", "css", TTokDumpLang::Css, [] { return new QsciLexerCSS; }, ScanTexts::LangText(1, size), {}},
        {"js", "js", TTokDumpLang::Js, [] { return new QsciLexerJavaScript; }, ScanTexts::LangText(2, size), {}},
        {"perl", "perl", TTokDumpLang::Perl, [] { return new QsciLexerPerl; }, ScanTexts::LangText(4, size), {}},
        {"php", "php", TTokDumpLang::Php, [] { return new QsciLexerHTML; },
         "<?php\r\n" + ScanTexts::LangText(5, size) + "?>\r\n", {}},
        {"page", "page", TTokDumpLang::Page, [] { return new QsciLexerHTML; }, ScanTexts::PageText(size), {}},
    };
    if (!only.empty()) {
        std::erase_if(files, [&](const TPeerFile& F) { return only != F.Name; });
        if (files.empty())
            return Fail("no file is called \"" + only + "\"");
    }

    namespace fs = std::filesystem;
    fs::path folder;
    bool removeFolder = false;
    try {
        if (!keep.empty()) {
            folder = keep;
            fs::create_directories(folder);
        } else {
            folder = fs::temp_directory_path() / ("orvane-peer-" + std::to_string(getpid()));
            fs::create_directories(folder);
            removeFolder = true;
        }
        for (TPeerFile& f : files) {
            f.Path = (folder / (std::string("peer.") + f.Name)).string();
            WriteFile(f.Path, f.Text);
        }
    } catch (const std::exception& e) {
        return Fail(e.what());
    }

    std::printf("%d runs per figure (median), files of %.1f MB; times in ms, speeds in MB/s of file bytes\n", runs,
                mb);
    std::printf("%-5s %8s | %9s %9s %9s %6s | %9s %9s %9s %9s %6s\n", "file", "MB", "scan ours", "qsci styl",
                "MB/s ours", "ratio", "store", "whole our", "whole qsc", "MB/s ours", "ratio");
    int status = 0;
    for (const TPeerFile& f : files) {
        try {
            const double fileMb = static_cast<double>(f.Text.size()) / 1e6;

            // Ours in-process: the scan alone over stored lines, and reading and storing alone.
            TStringList lines;
            lines.SetText(f.Text);
            std::unique_ptr<TCustomHighlighter> hl = CreateTokDumpHighlighter(f.Lang);
            TPeer peer(f.Lexer());
            // Each figure of ours is taken in turns with QScintilla's counterpart.
            const auto [scan, style] = MedianOfTurns(
                runs,
                [&] {
                    const Clock::time_point start = Clock::now();
                    TokDump(*hl, lines, -1, nullptr);
                    return SecondsSince(start);
                },
                [&] {
                    // QScintilla's styling alone.
                    peer.Load(f.Text);
                    const Clock::time_point start = Clock::now();
                    peer.Style();
                    return SecondsSince(start);
                });
            if (peer.EndStyled() != peer.Length())
                throw std::runtime_error(std::string("QScintilla did not style all of ") + f.Name);
            const double store = MedianOf(runs, [&] {
                const Clock::time_point start = Clock::now();
                TStringList loaded;
                loaded.LoadFromFile(f.Path);
                return SecondsSince(start);
            });
            const auto [whole, peerWhole] = MedianOfTurns(
                runs, [&] { return TimeTokDump(tokdump, f.TokDumpLang, f.Path); },
                [&] {
                    // QScintilla reading, loading and styling.
                    const Clock::time_point start = Clock::now();
                    const std::string text = ReadFile(f.Path);
                    peer.Load(text);
                    peer.Style();
                    return SecondsSince(start);
                });

            std::printf("%-5s %8.2f | %9.1f %9.1f %9.1f %5.2fx | %9.1f %9.1f %9.1f %9.1f %5.2fx\n", f.Name, fileMb,
                        scan * 1e3, style * 1e3, fileMb / scan, style / scan, store * 1e3, whole * 1e3,
                        peerWhole * 1e3, fileMb / whole, peerWhole / whole);
            std::fflush(stdout);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orvane_bench_peer: %s: %s\n", f.Name, e.what());
            status = 1;
        }
    }
    std::printf("scan: ours = range scan + painting pass (orvane-tokdump --count in-process); qsci = "
                "SCI_COLOURISE of the loaded document\n"
                "store: our read and line storage alone; whole: orvane-tokdump --count process against "
                "QScintilla's read + load + style; ratio = QScintilla's time / ours\n");
    if (removeFolder) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    return status;
}
