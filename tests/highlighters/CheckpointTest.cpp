// Going on from a saved mid-line state must give exactly the tokens of a scan from the line's
// start, for every highlighter: at every token boundary of lines cut inside strings, comments,
// script blocks and markers, and on a line edited before, at and after a checkpoint.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "HighlighterTestSupport.h"
#include "TokDump.h"
#include "highlighters/MultiHighlighter.h"
#include "highlighters/PageHighlighter.h"

namespace {

struct Lang {
    const char* Name;
    TTokDumpLang Id;
    std::vector<std::string> Lines;      // lines cut at their token boundaries
    std::vector<std::string> Fragments;  // for random lines
};

std::vector<Lang> Languages()
{
    return {
        {"html", TTokDumpLang::Html,
         {"<p class=\"a b\">text &amp; more &nbsp;&lt;</p><!-- a comment --> <% asp %> tail",
          "<a href='x'>link</a> &copy &unknown; <br/> <!-- open comment", "--> rest <b attr=\"unclosed",
          "text&amp;&amp;<i>&lt;&gt;</i>&", "<%  %> <!----> <x y=z>"},
         {"<p>", "</p>", "<a href=\"x\">", "&amp;", "&nbsp", "&", "<!--", "-->", "<%", "%>", " ", "text", "\"", "'",
          "=", ">", "<"}},
        {"css", TTokDumpLang::Css,
         {"body { color: #fff; margin: 0 1px } /* comment */ a:hover{x:\"str\"}", "/* open comment",
          "still */ p{font:12pt 'quoted';}"},
         {"{", "}", ":", ";", "/*", "*/", "#abc", "12px", "\"s\"", "'t'", " ", "color", "body", "@media"}},
        {"js", TTokDumpLang::Js,
         {"var x = \"a string\" + 'b' /* c */ // line comment", "if (a /= 2) { return x++ } /* open",
          "close */ y = 0x1F; z = 1.5e3;"},
         {"var", "x", "=", "\"s\"", "'t'", "/*", "*/", "//", "/", " ", "1.5", "0x1F", "(", ")", "{", "}", ";"}},
        {"vbs", TTokDumpLang::Vbs,
         {"Dim x : x = \"str\" ' comment", "If a Then b = 1 Else c = &H1F End If rem tail"},
         {"Dim", "If", "Then", "\"s\"", "'", "rem", " ", "x", "=", "&H1F", "12"}},
        {"perl", TTokDumpLang::Perl,
         {"my $x = \"str $y\" . 'q' # comment", "print @a if $x =~ /re/; $h{k} = 0x1f;"},
         {"my", "$x", "@a", "%h", "\"s\"", "'t'", "#", " ", "=~", "/re/", "print", "{", "}", ";"}},
        {"php", TTokDumpLang::Php,
         {"<?php $x = \"str\"; /* comment */ echo 'q'; // tail", "$a = 'open single", "close' . \"open double",
          "close\" /* open", "end */ ?>"},
         {"<?php", "?>", "$x", "\"", "'", "/*", "*/", "//", "#", " ", "echo", "=", ";", "1"}},
        {"page", TTokDumpLang::Page,
         {"<p>a</p><script language=\"JavaScript\">var s = \"</p>\"; /* c */ x = 1;</script><b>&amp;</b>",
          "<style type=\"text/css\">p { color: red } /* c */</style> text <script language=vbscript>Dim x</script>",
          "<script language=javascript>/* open comment", "still comment */ y = 2; </script><!-- c --> end",
          "<style type=text/css>a{b:c}</StyLe><script LANGUAGE='JScript'>'str'</SCRIPT>"},
         {"<script language=\"JavaScript\">", "<script language=vbscript>", "<style type=\"text/css\">",
          "</script>", "</style>", "<p>", "</p>", "&amp;", "var x = 1;", "/* c */", "\"str\"", " ", "Dim y",
          "p { color: red }", "<!--", "-->", "text"}},
    };
}

struct Scanned {
    LineScan Scan;
    std::vector<int> Ends;  // each token's end
};

Scanned FullScan(TCustomHighlighter& Hl, TRange Start, std::string_view Line)
{
    Scanned s{ScanLine(Hl, Start, Line), {}};
    for (size_t i = 0; i < s.Scan.Tokens.size(); ++i)
        s.Ends.push_back(s.Scan.Positions[i] + static_cast<int>(s.Scan.Tokens[i].Text.size()));
    return s;
}

// The tokens after a restore, from the token that follows the checkpoint to the end.
LineScan ScanFrom(TCustomHighlighter& Hl, const THighlighterCheckpoint& Point)
{
    LineScan s;
    EXPECT_EQ(Hl.GetTokenPos(), Point.Pos);
    EXPECT_EQ(Hl.GetToken(), "");
    EXPECT_FALSE(Hl.EndOfLine());
    Hl.Next();
    int at = Point.Pos;
    while (!Hl.EndOfLine()) {
        EXPECT_EQ(Hl.GetTokenPos(), at) << "tokens are not contiguous";
        const THighlighterAttributes* attr = Hl.GetTokenAttribute();
        s.Tokens.push_back({std::string(Hl.GetToken()), attr ? attr->Name() : std::string("-")});
        s.Kinds.push_back(Hl.GetTokenKind());
        s.Positions.push_back(Hl.GetTokenPos());
        at += static_cast<int>(Hl.GetToken().size());
        Hl.Next();
        if (s.Tokens.size() > 1u << 20) {
            ADD_FAILURE() << "the line never ends";
            break;
        }
    }
    s.EndRange = Hl.GetRange();
    return s;
}

// The part of a full scan after the token that ends at End.
LineScan Tail(const Scanned& Full, int FirstToken)
{
    LineScan t;
    const size_t from = static_cast<size_t>(FirstToken);
    t.Tokens.assign(Full.Scan.Tokens.begin() + static_cast<long>(from), Full.Scan.Tokens.end());
    t.Kinds.assign(Full.Scan.Kinds.begin() + static_cast<long>(from), Full.Scan.Kinds.end());
    t.Positions.assign(Full.Scan.Positions.begin() + static_cast<long>(from), Full.Scan.Positions.end());
    t.EndRange = Full.Scan.EndRange;
    return t;
}

void ExpectSameScan(const LineScan& Got, const LineScan& Want)
{
    EXPECT_EQ(Got.Tokens, Want.Tokens);
    EXPECT_EQ(Got.Kinds, Want.Kinds);
    EXPECT_EQ(Got.Positions, Want.Positions);
    EXPECT_EQ(Got.EndRange, Want.EndRange);
}

// The checkpoint saved at each token boundary of Line, by index of the token whose end it is;
// absent where the highlighter keeps none.
std::vector<std::pair<int, THighlighterCheckpoint>> SaveAll(TCustomHighlighter& Hl, TRange Start,
                                                            std::string_view Line)
{
    std::vector<std::pair<int, THighlighterCheckpoint>> points;
    Hl.SetRange(Start);
    Hl.SetLine(Line, 0);
    for (int i = 0; !Hl.EndOfLine(); ++i) {
        THighlighterCheckpoint p;
        if (Hl.SaveCheckpoint(p)) {
            EXPECT_EQ(p.Pos, Hl.GetTokenPos() + static_cast<int>(Hl.GetToken().size()));
            points.emplace_back(i + 1, p);
        }
        Hl.Next();
    }
    THighlighterCheckpoint none;
    EXPECT_FALSE(Hl.SaveCheckpoint(none)) << "no checkpoint at the end of the line";
    return points;
}

// Every checkpoint of the line, restored in a fresh scan of it, goes on as the full scan does.
// Returns how many checkpoints there were.
int CheckEveryBoundary(TCustomHighlighter& Hl, TRange Start, const std::string& Line)
{
    SCOPED_TRACE(testing::Message() << "line \"" << Line << "\" from range " << Start);
    const Scanned full = FullScan(Hl, Start, Line);
    const auto points = SaveAll(Hl, Start, Line);
    for (const auto& [next, point] : points) {
        SCOPED_TRACE(testing::Message() << "checkpoint at " << point.Pos);
        Hl.SetRange(Start);
        Hl.SetLine(Line, 0);
        if (!Hl.RestoreCheckpoint(point)) {
            ADD_FAILURE() << "a checkpoint of the same line is refused";
            continue;
        }
        ExpectSameScan(ScanFrom(Hl, point), Tail(full, next));
    }
    return static_cast<int>(points.size());
}

std::vector<TRange> StartRanges(TCustomHighlighter& Hl, const std::vector<std::string>& Lines)
{
    // The initial range and the range at the end of each table line, so that lines also start
    // inside comments, strings and blocks.
    std::vector<TRange> ranges;
    Hl.ResetRange();
    ranges.push_back(Hl.GetRange());
    for (const std::string& l : Lines) {
        Hl.ResetRange();
        Hl.SetLine(l, 0);
        Hl.NextToEndOfLine();
        if (std::find(ranges.begin(), ranges.end(), Hl.GetRange()) == ranges.end())
            ranges.push_back(Hl.GetRange());
    }
    return ranges;
}

}  // namespace

TEST(HighlighterCheckpoint, EveryBoundaryOfEveryHighlighterResumesAsTheFullScan)
{
    std::mt19937 rng(1508);
    for (const Lang& lang : Languages()) {
        SCOPED_TRACE(lang.Name);
        auto hl = CreateTokDumpHighlighter(lang.Id);
        ASSERT_TRUE(hl);
        int saved = 0;
        const std::vector<TRange> starts = StartRanges(*hl, lang.Lines);
        for (const TRange start : starts)
            for (const std::string& line : lang.Lines)
                saved += CheckEveryBoundary(*hl, start, line);
        for (int i = 0; i < 150; ++i)
            saved += CheckEveryBoundary(*hl, starts[static_cast<size_t>(i) % starts.size()],
                                        RandomLine(rng, lang.Fragments, 40));
        EXPECT_GT(saved, 100) << "checkpoints are kept almost everywhere";
    }
}

TEST(HighlighterCheckpoint, RestoreRefusesWhatItCannotResume)
{
    auto html = CreateTokDumpHighlighter(TTokDumpLang::Html);
    THighlighterCheckpoint far;
    far.Pos = 100;
    far.State[1] = 1;
    html->SetLine("short", 0);
    EXPECT_FALSE(html->RestoreCheckpoint(far)) << "a position past the line";

    // The page: a checkpoint taken in a line whose markers before it differ.
    TPageHighlighter page;
    const std::string line = "<script language=\"JavaScript\">var a = 1; var b = 2;</script> text text";
    const auto points = SaveAll(page, 0, line);
    ASSERT_FALSE(points.empty());
    const THighlighterCheckpoint inBlock = points[points.size() / 3].second;
    std::string changed = line;
    changed.replace(0, 8, "<xcript ");
    page.ResetRange();
    page.SetLine(changed, 0);
    EXPECT_FALSE(page.RestoreCheckpoint(inBlock));
    // A highlighter that keeps no mid-line state answers false and the line scans as before.
    TMultiHighlighter bare;
    bare.SetLine(line, 0);
    EXPECT_FALSE(bare.SaveCheckpoint(far));
    EXPECT_FALSE(bare.RestoreCheckpoint(far));
}

namespace {

std::string Edit(std::mt19937& Rng, const std::string& Line, size_t At, const std::vector<std::string>& Fragments)
{
    std::string out = Line;
    const size_t cut = std::min(out.size() - At, std::uniform_int_distribution<size_t>(0, 12)(Rng));
    switch (std::uniform_int_distribution<int>(0, 2)(Rng)) {
    case 0:
        out.insert(At, Fragments[std::uniform_int_distribution<size_t>(0, Fragments.size() - 1)(Rng)]);
        break;
    case 1:
        out.erase(At, cut);
        break;
    default:
        out.replace(At, cut, Fragments[std::uniform_int_distribution<size_t>(0, Fragments.size() - 1)(Rng)]);
        break;
    }
    return out;
}

}  // namespace

// A line edited at p: every checkpoint saved before p - CheckpointLookahead resumes the edited
// line as a fresh full scan of it does, and the markers found in it after the line before are
// those a fresh highlighter finds.
TEST(HighlighterCheckpoint, EditsBeforeAtAndAfterCheckpoints)
{
    std::mt19937 rng(15);
    for (const Lang& lang : Languages()) {
        SCOPED_TRACE(lang.Name);
        auto hl = CreateTokDumpHighlighter(lang.Id);
        int resumed = 0;
        for (int round = 0; round < 5; ++round) {
            std::string line;
            while (line.size() < 3000)
                line += RandomLine(rng, lang.Fragments, 40);
            const auto points = SaveAll(*hl, 0, line);
            ASSERT_FALSE(points.empty());
            for (int e = 0; e < 6; ++e) {
                // Before, at and after a checkpoint, and near the end.
                const THighlighterCheckpoint& near = points[std::uniform_int_distribution<size_t>(0, points.size() - 1)(rng)].second;
                const int shift = std::uniform_int_distribution<int>(-300, 300)(rng);
                const size_t at = e == 5 ? line.size() - 1
                                         : static_cast<size_t>(std::clamp(near.Pos + shift, 0, static_cast<int>(line.size()) - 1));
                const std::string edited = Edit(rng, line, at, lang.Fragments);
                SCOPED_TRACE(testing::Message() << "edit at " << at);
                // A highlighter that has seen no other line.
                const auto fresh = CreateTokDumpHighlighter(lang.Id);
                const Scanned full = FullScan(*fresh, 0, edited);
                if (auto* multi = dynamic_cast<TMultiHighlighter*>(hl.get())) {
                    // The line before, then the edited one: its markers are found afresh.
                    multi->ResetRange();
                    multi->SetLine(line, 0);
                    multi->ResetRange();
                    multi->SetLine(edited, 0);
                    const auto& want = dynamic_cast<TMultiHighlighter&>(*fresh).Markers();
                    fresh->ResetRange();
                    fresh->SetLine(edited, 0);
                    ASSERT_EQ(multi->Markers().size(), want.size());
                    for (size_t m = 0; m < want.size(); ++m) {
                        EXPECT_EQ(multi->Markers()[m].Position, want[m].Position);
                        EXPECT_EQ(multi->Markers()[m].Length, want[m].Length);
                        EXPECT_EQ(multi->Markers()[m].Scheme, want[m].Scheme);
                        EXPECT_EQ(multi->Markers()[m].Open, want[m].Open);
                        EXPECT_EQ(multi->Markers()[m].Text, want[m].Text);
                    }
                }
                const size_t stride = std::max<size_t>(1, points.size() / 40);
                for (size_t k = rng() % stride; k < points.size(); k += stride) {
                    const auto& [next, point] = points[k];
                    if (static_cast<size_t>(point.Pos + CheckpointLookahead) > at)
                        continue;
                    hl->ResetRange();
                    hl->SetLine(line, 0);  // the markers of the line before, as in the editor
                    hl->ResetRange();
                    hl->SetLine(edited, 0);
                    if (!hl->RestoreCheckpoint(point))
                        continue;  // refused: the caller scans from the start
                    ++resumed;
                    // The tokens before the checkpoint are those of the line before.
                    ASSERT_LE(static_cast<size_t>(next), full.Ends.size());
                    ASSERT_EQ(full.Ends[static_cast<size_t>(next) - 1], point.Pos) << "no token boundary there";
                    ExpectSameScan(ScanFrom(*hl, point), Tail(full, next));
                }
            }
        }
        EXPECT_GT(resumed, 100);
    }
}

// A line set after another one that it starts like: the markers of the line before are taken over
// up to where the two differ, and those found after are the ones a highlighter that never saw the
// other finds. A NUL ends a search that finds nothing before it, wherever the other line had its
// markers; two matches with nothing between them stay one marker. (Markers are taken over on long
// lines only: each case also runs behind a long run of blocks.)
TEST(HighlighterCheckpoint, MarkersTakenOverFromTheLineBefore)
{
    std::string blocks;
    while (blocks.size() < 4096)
        blocks += "<p><script language=\"JavaScript\">x</script><style type=text/css>p{}</style>";
    const std::string nul(1, '\0');
    const struct {
        std::string Before, After;
    } cases[] = {
        {"<b>" + nul + "<p><style type=\"text/css\">", "<b>" + nul + "<p><style type=\"text/css\"X>"},
        {"<style type=\"text/css\"><style type=\"text/css\">", "<style type=\"text/css\"><style type=\"text/css\"/* c */>"},
        {"<script language=\"JavaScript\">x</script></script>y", "<script language=\"JavaScript\">x</script></script>yz"},
        {"<script language=\"JavaScript\">x</script>", "<script language=\"JavaScript\">x</scrip"},
        {"<script language=\"JavaScript\">x</scrip", "<script language=\"JavaScript\">x</script>"},
        {"a</script>b" + nul + "</script>", "a</script>b" + nul + "</script></script>"},
        {"<style type=text/css>p{}</style>", ""},
        {"", "<style type=text/css>p{}</style>"},
    };
    // Shorter lines between the two (the lines below a long line, painted after a key in it).
    const std::vector<std::string> betweens[] = {{}, {"<p>below</p>"}, {"<style type=text/css>", "p{}</style>", ""}};
    for (const std::string& front : {std::string(), blocks})
        for (const std::vector<std::string>& between : betweens)
            for (const auto& c : cases) {
                const std::string before = front + c.Before, after = front + c.After;
                SCOPED_TRACE(testing::Message() << front.size() << " bytes, then \"" << c.Before << "\" then \""
                                                << c.After << "\", " << between.size() << " lines between");
                TPageHighlighter page, fresh;
                page.SetLine(before, 0);
                for (const std::string& line : between)
                    page.SetLine(line, 1);
                page.SetLine(after, 0);
                fresh.SetLine(after, 0);
                ASSERT_EQ(page.Markers().size(), fresh.Markers().size());
                for (size_t m = 0; m < fresh.Markers().size(); ++m) {
                    EXPECT_EQ(page.Markers()[m].Position, fresh.Markers()[m].Position);
                    EXPECT_EQ(page.Markers()[m].Length, fresh.Markers()[m].Length);
                    EXPECT_EQ(page.Markers()[m].Scheme, fresh.Markers()[m].Scheme);
                    EXPECT_EQ(page.Markers()[m].Open, fresh.Markers()[m].Open);
                    EXPECT_EQ(page.Markers()[m].Text, fresh.Markers()[m].Text);
                }
                EXPECT_EQ(FullScan(page, 0, after).Scan.Tokens, FullScan(fresh, 0, after).Scan.Tokens);
            }
}
