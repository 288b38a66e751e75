// Painting the right part of a long line resumes the highlighter from states saved along the line:
// what is drawn must be exactly what a scan from the line's start draws, for every highlighter,
// however the line was scrolled and edited before.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/CustomCodeEdit.h"
#include "highlighters/CssHighlighter.h"
#include "highlighters/HTMLHighlighter.h"
#include "highlighters/JScriptHighlighter.h"
#include "highlighters/PHPHighlighter.h"
#include "highlighters/PageHighlighter.h"
#include "highlighters/PerlHighlighter.h"
#include "highlighters/VBScriptHighlighter.h"
#include "support/RecordingCanvas.h"
#include "support/RecordingEditHost.h"

namespace {

// Another highlighter's tokens and colours, without its checkpoints: every paint scans the line
// from its start.
class TFromTheStart : public TCustomHighlighter {
public:
    explicit TFromTheStart(TCustomHighlighter& Inner) : H(Inner) {}
    THighlighterAttributes* DefaultAttribute(int Index) const override { return H.DefaultAttribute(Index); }
    bool EndOfLine() const override { return H.EndOfLine(); }
    TRange GetRange() const override { return H.GetRange(); }
    std::string_view GetToken() const override { return H.GetToken(); }
    THighlighterAttributes* GetTokenAttribute() const override { return H.GetTokenAttribute(); }
    int GetTokenKind() const override { return H.GetTokenKind(); }
    int GetTokenPos() const override { return H.GetTokenPos(); }
    void Next() override { H.Next(); }
    void SetLine(std::string_view NewValue, int LineNumber) override { H.SetLine(NewValue, LineNumber); }
    void SetRange(TRange Value) override { H.SetRange(Value); }
    void ResetRange() override { H.ResetRange(); }
    void NextToEndOfLine() override { H.NextToEndOfLine(); }
    void NextToPosition(int Pos) override { H.NextToPosition(Pos); }

protected:
    TCustomHighlighter& Inner() const { return H; }

private:
    TCustomHighlighter& H;
};

// The same, with the checkpoints passed on, counting the resumptions.
class TCountingResumes : public TFromTheStart {
public:
    using TFromTheStart::TFromTheStart;
    bool SaveCheckpoint(THighlighterCheckpoint& Checkpoint) const override { return Inner().SaveCheckpoint(Checkpoint); }
    bool RestoreCheckpoint(const THighlighterCheckpoint& Checkpoint) override
    {
        const bool taken = Inner().RestoreCheckpoint(Checkpoint);
        Resumes += taken;
        return taken;
    }
    int Resumes = 0;
};

struct TLanguage {
    const char* Name;
    std::function<std::unique_ptr<TCustomHighlighter>()> Make;
    std::vector<std::string> Fragments;
};

std::vector<TLanguage> Languages()
{
    const auto make = []<typename T>(T*) {
        return std::function<std::unique_ptr<TCustomHighlighter>()>([] { return std::make_unique<T>(); });
    };
    return {
        {"page", make(static_cast<TPageHighlighter*>(nullptr)),
         {"<script language=\"JavaScript\">", "</script>", "<style type=\"text/css\">", "</style>",
          "<script language=vbscript>", "<p>", "</p>", "&amp;", "var x = \"s\";", "/* c */", " ",
          "p { color: red }", "<!--", "-->", "text", "Dim y"}},
        {"html", make(static_cast<THTMLHighlighter*>(nullptr)),
         {"<p class=\"a\">", "</p>", "&amp;", "&nbsp", "<!--", "-->", "<%", "%>", " ", "text", "\"", "'", "="}},
        {"css", make(static_cast<TCssHighlighter*>(nullptr)),
         {"body {", "}", "color: red;", "/* c */", "#abc", "12px", "\"s\"", "'t'", " "}},
        {"js", make(static_cast<TJScriptHighlighter*>(nullptr)),
         {"var x = ", "\"s\"", "'t'", "/* c */", "1.5", ";", " ", "if (a) {", "}"}},
        {"vbs", make(static_cast<TVBScriptHighlighter*>(nullptr)),
         {"Dim x", " = ", "\"s\"", "If a Then", "End If", " ", "&H1F", ":"}},
        {"perl", make(static_cast<TPerlHighlighter*>(nullptr)),
         {"my $x = ", "\"s $y\"", "'t'", "print @a;", " ", "=~ /re/", "{", "}"}},
        {"php", make(static_cast<TPHPHighlighter*>(nullptr)),
         {"<?php ", "?>", "$x = ", "\"s\"", "'t'", "/* c */", "echo", " ", ";"}},
    };
}

// An editor in a window of 640 x 400 pixels (76 columns), painted into a recording canvas.
struct TView {
    explicit TView(TCustomHighlighter& Hl) : Edit(&Host), Canvas({0, 0, 640, 400}) { Edit.SetHighlighter(&Hl); }
    std::vector<std::string> Paint()
    {
        Canvas.SetClipRect({0, 0, 640, 400});
        Canvas.Clear();
        Edit.Paint(Canvas);
        return Canvas.Calls("text");
    }

    RecordingEditHost Host{640, 400};
    TCustomCodeEdit Edit;
    RecordingCanvas Canvas;
};

}  // namespace

TEST(LongLinePaint, ResumedPaintsEqualPaintsFromTheLineStart)
{
    std::mt19937 rng(1515);
    for (const TLanguage& lang : Languages()) {
        SCOPED_TRACE(lang.Name);
        const auto hl = lang.Make();
        const auto ref = lang.Make();
        TFromTheStart plain(*ref);
        TView view(*hl), want(plain);

        std::string line;
        while (line.size() < 400000)
            line += lang.Fragments[std::uniform_int_distribution<size_t>(0, lang.Fragments.size() - 1)(rng)];
        const auto set = [&](TView& V, const std::string& Text, bool Put) {
            if (Put) {
                V.Edit.Lines().Put(0, Text);
            } else {
                TStringList s;
                s.Add(Text);
                V.Edit.SetLines(s);
            }
        };
        const auto compare = [&](int Left, const char* What) {
            for (TView* v : {&view, &want})
                v->Edit.SetLeftChar(Left);
            ASSERT_EQ(view.Edit.LeftChar(), want.Edit.LeftChar());
            EXPECT_EQ(view.Paint(), want.Paint()) << What << ", from column " << Left;
        };
        set(view, line, false);
        set(want, line, false);
        const int length = static_cast<int>(line.size());
        compare(length - 40, "the end");
        EXPECT_GT(view.Edit.LineCheckpoints().Count(), 4) << "states were saved on the way";
        compare(length / 2, "the middle");
        compare(1000, "near the start");
        compare(length - 40, "the end again");

        // Edits before, at and after checkpoints, and at the end, as typing does them. (The lines
        // hold no comment to the end of the line, which would leave no place to save a state.)
        for (int e = 0; e < 8; ++e) {
            const size_t at = e % 4 == 3 ? line.size()
                                         : std::uniform_int_distribution<size_t>(0, line.size() - 1)(rng) /
                                               (e % 2 ? 1 : 8);
            const std::string& piece =
                lang.Fragments[std::uniform_int_distribution<size_t>(0, lang.Fragments.size() - 1)(rng)];
            if (e == 5)
                line.erase(at, std::min<size_t>(9, line.size() - at));
            else
                line.insert(at, piece);
            set(view, line, true);
            set(want, line, true);
            SCOPED_TRACE(testing::Message() << "edit at " << at);
            compare(static_cast<int>(line.size()) - 40, "the end");
            compare(static_cast<int>(at) + 1, "the edit");
        }
    }
}

// The saved states follow the line's text, its place and its look: a line inserted above, another
// tab width or another highlighter starts them afresh, and painting stays the same.
TEST(LongLinePaint, CheckpointsAreDroppedWithWhatTheyDependOn)
{
    TPageHighlighter hl, ref;
    TFromTheStart plain(ref);
    TView view(hl), want(plain);
    std::string line;
    while (line.size() < 300000)
        line += "<p>x</p>\t<script language=\"JavaScript\">var s = \"a\"; /* c */</script> &amp; ";
    for (TView* v : {&view, &want}) {
        TStringList s;
        s.Add(line);
        v->Edit.SetLines(s);
        v->Edit.SetLeftChar(250000);
    }
    EXPECT_EQ(view.Paint(), want.Paint());
    EXPECT_GT(view.Edit.LineCheckpoints().Count(), 0);

    view.Edit.SetTabWidth(3);
    want.Edit.SetTabWidth(3);
    EXPECT_EQ(view.Edit.LineCheckpoints().Count(), 0);
    EXPECT_EQ(view.Paint(), want.Paint());

    for (TView* v : {&view, &want})
        v->Edit.Lines().Insert(0, "<script language=\"JavaScript\">/* an open comment");
    EXPECT_EQ(view.Edit.LineCheckpoints().Count(), 0);
    EXPECT_EQ(view.Paint(), want.Paint()) << "the long line now starts inside a script comment";

    // An edit far before the painted columns keeps the states before it only.
    const int before = view.Edit.LineCheckpoints().Count();
    ASSERT_GT(before, 2);
    for (TView* v : {&view, &want}) {
        std::string changed = line;
        changed.insert(100000, "<style type=\"text/css\">");
        v->Edit.Lines().Put(1, changed);
    }
    EXPECT_LT(view.Edit.LineCheckpoints().Count(), before);
    EXPECT_GT(view.Edit.LineCheckpoints().Count(), 0);
    EXPECT_EQ(view.Paint(), want.Paint());

    THTMLHighlighter html;
    view.Edit.SetHighlighter(&html);
    EXPECT_EQ(view.Edit.LineCheckpoints().Count(), 0);
}

// A key typed in a long line with lines below: the state at its end, which the line below starts
// from, is read on from the line's saved states, and comes out as a scan from its start gives it.
TEST(LongLinePaint, TheEndStateOfAChangedLongLineGoesOnFromItsStates)
{
    std::mt19937 rng(2626);
    for (const TLanguage& lang : Languages()) {
        SCOPED_TRACE(lang.Name);
        const auto hl = lang.Make();
        const auto ref = lang.Make();
        TCountingResumes counting(*hl);
        TFromTheStart plain(*ref);
        TView view(counting), want(plain);

        std::string line;
        while (line.size() < 200000)
            line += lang.Fragments[std::uniform_int_distribution<size_t>(0, lang.Fragments.size() - 1)(rng)];
        for (TView* v : {&view, &want}) {
            TStringList s;
            s.Add(line);
            s.Add(lang.Fragments[0]);
            s.Add("x");
            v->Edit.SetLines(s);
            v->Edit.SetLeftChar(static_cast<int>(line.size()) - 40);
        }
        EXPECT_EQ(view.Paint(), want.Paint());
        ASSERT_GT(view.Edit.LineCheckpoints().Count(), 2);

        // Keys at the end (each a fragment that may open or close a block, a string, a comment),
        // then edits before and among the states.
        int resumedAtTheEnd = 0;
        for (int e = 0; e < 14; ++e) {
            const bool atEnd = e < 10;
            const size_t at = atEnd ? line.size() : std::uniform_int_distribution<size_t>(0, line.size() - 1)(rng);
            line.insert(at, lang.Fragments[std::uniform_int_distribution<size_t>(0, lang.Fragments.size() - 1)(rng)]);
            const int before = counting.Resumes;
            for (TView* v : {&view, &want})
                v->Edit.Lines().Put(0, line);
            if (atEnd)
                resumedAtTheEnd += counting.Resumes > before;
            SCOPED_TRACE(testing::Message() << "edit " << e << " at " << at);
            for (int i = 1; i < 3; ++i)
                EXPECT_EQ(view.Edit.Lines().Ranges(i), want.Edit.Lines().Ranges(i)) << "line " << i + 1;
            for (TView* v : {&view, &want})
                v->Edit.SetLeftChar(static_cast<int>(line.size()) - 40);
            EXPECT_EQ(view.Paint(), want.Paint());
        }
        EXPECT_EQ(resumedAtTheEnd, 10) << "each key at the end went on from a saved state";
    }
}
