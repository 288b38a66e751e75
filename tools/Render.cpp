/*
 * Turns a command line into TRenderOptions and paints a text file in an editor widget into a PNG.
 * ParseRenderArgs checks the arguments alone and opens no file; RunRender then reads the text,
 * shows the widget, applies the options in a fixed order, waits for window events and grabs the
 * picture. Both report failure through Error. RunRender needs a living QApplication, and the
 * editor is given plain pointers to the highlighter and the bookmark images, so these must outlive
 * the widget.
 */
#include "Render.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QStyleHints>
#include <functional>
#include <memory>

#include "TokDump.h"
#include "ToolText.h"
#include "app/HighlighterChoice.h"
#include "app/IniFontFile.h"
#include "editor/qt/CodeEditWidget.h"
#include "editor/qt/QtBookmarkImages.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"
#include "platform/RegistryStore.h"
#include "platform/StringList.h"
#include "platform/qt/QtText.h"

namespace {

constexpr const char* Usage = RenderUsage;

// Count numbers from Lo to Hi separated by Separator.
bool ParseInts(const std::string& Text, char Separator, size_t Count, int Lo, int Hi, std::vector<int>& Values)
{
    Values.clear();
    size_t start = 0;
    // "800x600" with 'x' gives "800" (end is 3), then from position 4 "600", where no separator is
    // left and the loop ends.
    while (true) {
        const size_t end = Text.find(Separator, start);
        int v;
        if (!ParseToolInt(Text.substr(start, end == std::string::npos ? std::string::npos : end - start), Lo, Hi, v))
            return false;
        Values.push_back(v);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // The count is checked only here, so too many numbers fail like too few: "1,2,3" yields three
    // values where --caret wants two.
    return Values.size() == Count;
}

// Lets the window system deliver what showing and focusing the window started.
void ProcessEventsUntil(const std::function<bool()>& Done)
{
    QElapsedTimer timer;
    timer.start();
    // The wait ends after about two seconds even if Done never holds; the caller goes on either
    // way and gets no sign of it.
    while (!Done() && timer.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // One more pass, so that events already queued are handled even when Done held from the start.
    QApplication::processEvents();
}

}  // namespace

// Options is filled while the arguments are read, so after a false return it may hold part of
// them. A repeated option replaces its earlier value, except --mark, which adds another mark.
bool ParseRenderArgs(const std::vector<std::string>& Args, TRenderOptions& Options, std::string& Error)
{
    constexpr int MaxInt = 999999999;
    std::vector<std::string> files;
    for (size_t i = 0; i < Args.size(); ++i) {
        const std::string& a = Args[i];
        const bool takesValue =
            a == "--size" || a == "--lang" || a == "--caret" || a == "--select" || a == "--top" || a == "--mark";
        // Checked once here, so the branches below can step to Args[++i] without a test of their
        // own. The value is taken whatever it looks like, even if it begins with "--".
        if (takesValue && i + 1 >= Args.size()) {
            Error = a + " needs a value; " + Usage;
            return false;
        }
        std::vector<int> v;
        if (a == "--size") {
            const std::string& s = Args[++i];
            if (!ParseInts(s, 'x', 2, 1, 16384, v)) {
                Error = "--size takes WxH, each from 1 to 16384, not \"" + s + "\"";
                return false;
            }
            Options.Width = v[0];
            Options.Height = v[1];
        } else if (a == "--lang") {
            Options.Lang = Args[++i];
            if (TokDumpLangFromName(Options.Lang) == TTokDumpLang::Unknown) {
                Error = "unknown language \"" + Options.Lang + "\" (html, css, js, vbs, perl, php or page)";
                return false;
            }
        } else if (a == "--ext") {
            Options.ByExtension = true;
        } else if (a == "--caret") {
            const std::string& s = Args[++i];
            if (!ParseInts(s, ',', 2, 1, MaxInt, v)) {
                Error = "--caret takes X,Y (1-based), not \"" + s + "\"";
                return false;
            }
            Options.HaveCaret = true;
            Options.Caret = {v[0], v[1]};
        } else if (a == "--select") {
            const std::string& s = Args[++i];
            if (!ParseInts(s, ',', 4, 1, MaxInt, v)) {
                Error = "--select takes X1,Y1,X2,Y2 (1-based), not \"" + s + "\"";
                return false;
            }
            Options.HaveSelection = true;
            Options.SelBegin = {v[0], v[1]};
            Options.SelEnd = {v[2], v[3]};
        } else if (a == "--top") {
            const std::string& s = Args[++i];
            if (!ParseToolInt(s, 1, MaxInt, Options.Top)) {
                Error = "--top takes a line number from 1, not \"" + s + "\"";
                return false;
            }
            Options.HaveTop = true;
        } else if (a == "--mark") {
            const std::string& s = Args[++i];
            // Both numbers share one lower bound, 0 for the image, so the line needs its own test:
            // "3,0" passes, "0,3" does not.
            if (!ParseInts(s, ',', 2, 0, MaxInt, v) || v[0] < 1) {
                Error = "--mark takes LINE,IMAGE (a line from 1, an image from 0), not \"" + s + "\"";
                return false;
            }
            Options.Marks.push_back({v[0], v[1]});
        } else if (a == "--line-numbers") {
            Options.LineNumbers = true;
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" does not come here; it counts as a file name.
            Error = "unknown option \"" + a + "\"; " + Usage;
            return false;
        } else {
            files.push_back(a);
        }
    }
    // Tested after the loop, so the order of the two options does not matter.
    if (!Options.Lang.empty() && Options.ByExtension) {
        Error = std::string("--lang and --ext exclude each other; ") + Usage;
        return false;
    }
    if (files.size() != 2) {
        Error = std::string(files.size() < 2 ? "FILE and OUT.png must be given; " : "too many files given; ") + Usage;
        return false;
    }
    Options.File = files[0];
    Options.Out = files[1];
    return true;
}

int RunRender(const TRenderOptions& Options, std::string& Error)
{
    // Owned here and declared before the widget, so that it is still alive on every path that
    // destroys the widget.
    std::unique_ptr<TCustomHighlighter> highlighter;
    if (!Options.Lang.empty()) {
        highlighter = CreateTokDumpHighlighter(TokDumpLangFromName(Options.Lang));
        // A language name can pass the parser and still have no highlighter to create.
        if (!highlighter) {
            Error = "the " + Options.Lang + " highlighter is not available yet";
            return 2;
        }
    }
    TStringList text;
    try {
        text.SetText(ReadFileBytes(Options.File));
    } catch (const Exception& e) {
        Error = e.Message();
        return 2;
    }

    // A steady caret: the picture must not depend on when it is taken.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    // The picture shows what a document shows with an empty settings file and no stored colours:
    // it must not depend on the user who runs the tool.
    RegistryStore::UseMemoryStores(true);
    // Built after the switch to memory stores, and before the widget so that it outlives it: with
    // --ext the editor's highlighter comes from this object.
    THighlighterChoice highlighters;
    // Declared before the widget, so that the widget goes first.
    QtBookmarkImages bookmarkImages(QtBookmarkImages::DocumentImages());
    auto widget = std::make_unique<CodeEditWidget>();
    widget->resize(Options.Width, Options.Height);
    TCustomCodeEdit& edit = widget->Editor();
    edit.BookMarkOptions().SetBookmarkImages(&bookmarkImages);
    highlighters.ApplyEditorSettings(edit, TINIFontFile(std::string()));
    if (Options.LineNumbers)
        edit.Gutter().SetShowLineNumbers(true);
    widget->show();
    ProcessEventsUntil([&] { return widget->isVisible(); });
    edit.SetLines(text);
    if (highlighter)
        edit.SetHighlighter(highlighter.get());
    else if (Options.ByExtension)
        highlighters.SetHighlighterByExt(edit, Options.File);
    if (Options.HaveCaret)
        edit.SetCaretXY(Options.Caret);
    if (Options.HaveSelection) {
        edit.SetBlockBegin(Options.SelBegin);
        edit.SetBlockEnd(Options.SelEnd);
    }
    for (const TPoint& m : Options.Marks) {
        auto mark = std::make_unique<TCodeEditMark>(&edit);
        mark->SetLine(m.X);
        mark->SetColumn(1);
        mark->SetImageIndex(m.Y);
        mark->SetVisible(true);
        edit.Marks().Place(std::move(mark));
    }
    // Set after the caret and the selection, so that an explicit --top has the last word on the
    // first line shown.
    if (Options.HaveTop)
        edit.SetTopLine(Options.Top);
    widget->activateWindow();
    widget->setFocus();
    ProcessEventsUntil([&] { return widget->hasFocus(); });

    // The picture is copied into an image of its own, so it can be saved after the widget is gone.
    const QImage image = widget->grab().toImage();
    // Detached while the highlighter still exists, then the widget is destroyed before the objects
    // it was given.
    edit.SetHighlighter(nullptr);
    widget.reset();
    // The format is named, so the file is a PNG whatever extension Out has.
    if (!image.save(FileNameToQString(Options.Out), "PNG")) {
        Error = "cannot write \"" + Options.Out + "\"";
        return 2;
    }
    return 0;
}
