#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include "editor/qt/CodeEditWidget.h"
#include "editor/qt/QtBookmarkImages.h"
#include "support/TestSandbox.h"

namespace {

struct RenderResult {
    int Status = -1;
    std::string Error;
    std::string Output;
};

RenderResult RunRenderTool(const QStringList& Args)
{
    QProcess process;
    process.start(QStringLiteral(ORVANE_RENDER_PATH), Args);
    RenderResult r;
    if (!process.waitForFinished(120000))
        return r;
    r.Status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.Error = process.readAllStandardError().toStdString();
    r.Output = process.readAllStandardOutput().toStdString();
    return r;
}

QRgb Rgb(TColor Color)
{
    const int32_t c = ColorToRGB(Color);
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int CountPixels(const QImage& Image, const QRect& Rect, const std::function<bool(QRgb)>& Test)
{
    int n = 0;
    for (int y = Rect.top(); y <= Rect.bottom(); ++y)
        for (int x = Rect.left(); x <= Rect.right(); ++x)
            n += Test(Image.pixel(x, y) | 0xFF000000) ? 1 : 0;
    return n;
}

}  // namespace

// The picture shows the gutter with its line numbers, the highlighted text, the selection, the
// right edge and the focused caret, where the editor's geometry puts them.
TEST(Render, PaintsTheEditorIntoAPng)
{
    const std::string file = TestSandbox::WriteFile("page.html", "<html>\r\n<body>\r\n<p>Hello world</p>\r\n</body>\r\n</html>\r\n");
    const std::string out = TestSandbox::Folder() + "page.png";
    const RenderResult r = RunRenderTool({"--size", "800x300", "--lang", "html", "--line-numbers", "--select",
                                          "2,3,8,3", "--caret", "1,1", QString::fromStdString(file),
                                          QString::fromStdString(out)});
    ASSERT_EQ(r.Status, 0) << r.Error;
    const QImage image = QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(800, 300));

    // The same editor in this process gives the geometry to look at.
    CodeEditWidget reference;
    reference.resize(800, 300);
    reference.Editor().Gutter().SetShowLineNumbers(true);
    const TCustomCodeEdit& edit = reference.Editor();
    const QPoint origin = reference.viewport()->mapTo(&reference, QPoint());
    const int lh = edit.LineHeight();
    const int cw = edit.CellWidth();
    const int gutter = edit.PaintedGutterWidth();
    ASSERT_GT(gutter, 30);
    const auto row = [&](int Line, int Left, int Right) {
        return QRect(origin.x() + Left, origin.y() + (Line - 1) * lh, Right - Left, lh);
    };
    const auto dark = [](QRgb c) { return qGray(c) < 100; };
    const auto is = [](QRgb want) { return [want](QRgb c) { return c == want; }; };

    // Gutter: a number on every line of text, none below; the gutter colour around them.
    for (int line = 1; line <= 5; ++line)
        EXPECT_GT(CountPixels(image, row(line, 0, gutter - 2), dark), 3) << "line number " << line;
    EXPECT_EQ(CountPixels(image, row(7, 0, gutter - 2), dark), 0);
    EXPECT_EQ(image.pixel(origin + QPoint(1, 6 * lh + 2)), Rgb(clBtnFace));
    // Text on every line, in the highlighter's colours.
    for (int line = 1; line <= 5; ++line)
        EXPECT_GT(CountPixels(image, row(line, gutter + 2 + cw, gutter + 2 + 8 * cw), [&](QRgb c) { return c != Rgb(clWindow); }), 10)
            << "text of line " << line;
    // The selection: columns 2 to 7 of line 3 in the selection colour, nothing on line 2.
    const QRect selected = row(3, gutter + 2 + cw, gutter + 2 + 7 * cw);
    EXPECT_GT(CountPixels(image, selected, is(Rgb(clHighlight))), selected.width() * selected.height() / 3);
    EXPECT_EQ(CountPixels(image, row(2, gutter, 800 - origin.x() * 2 - 20), is(Rgb(clHighlight))), 0);
    // The right edge after column 80, through the text and the empty area below it.
    const int edgeX = 80 * cw + gutter + 2;
    for (int line : {1, 6, 8})
        EXPECT_EQ(image.pixel(origin + QPoint(edgeX, (line - 1) * lh + lh / 2)), Rgb(clSilver)) << "line " << line;
    EXPECT_EQ(image.pixel(origin + QPoint(edgeX + 2, 6 * lh)), Rgb(clWindow));
    // The caret before the first character inverts the white margin.
    EXPECT_EQ(image.pixel(origin + QPoint(gutter + 1, lh / 2)), qRgb(0, 0, 0));
}

TEST(Render, HelpPrintsTheUsage)
{
    const RenderResult r = RunRenderTool({"--top", "3", "--help"});
    EXPECT_EQ(r.Status, 0);
    EXPECT_EQ(r.Output.rfind("usage: orvane-render [--size WxH]", 0), 0u) << r.Output;
    EXPECT_NE(r.Output.find("--mark LINE,IMAGE"), std::string::npos);
}

TEST(Render, BadUsageFailsWithOneLine)
{
    const std::string file = TestSandbox::WriteFile("t.txt", "x\n");
    const std::string out = TestSandbox::Folder() + "t.png";
    struct Case {
        QStringList Args;
        std::string Message;
    };
    for (const Case& c : std::initializer_list<Case>{
             {{"--size", "0x5", QString::fromStdString(file), QString::fromStdString(out)}, "--size takes WxH"},
             {{"--lang", "cobol", QString::fromStdString(file), QString::fromStdString(out)}, "unknown language"},
             {{"--caret", "1", QString::fromStdString(file), QString::fromStdString(out)}, "--caret takes X,Y"},
             {{QString::fromStdString(file)}, "FILE and OUT.png must be given"},
             {{"--lang", "css", "--ext", QString::fromStdString(file), QString::fromStdString(out)},
              "exclude each other"},
             {{QString::fromStdString(TestSandbox::Folder() + "missing.txt"), QString::fromStdString(out)}, ""},
         }) {
        const RenderResult r = RunRenderTool(c.Args);
        EXPECT_EQ(r.Status, 2) << c.Args.join(' ').toStdString();
        EXPECT_EQ(r.Error.rfind("orvane-render: ", 0), 0u) << r.Error;
        EXPECT_NE(r.Error.find(c.Message), std::string::npos) << r.Error;
        EXPECT_EQ(std::count(r.Error.begin(), r.Error.end(), '\n'), 1) << r.Error;
    }
}

// --ext gives the file the highlighter a document of that name gets, with the colours documents
// get: inside a page's script block the keyword takes the page's keyword colour.
TEST(Render, ExtChoosesTheHighlighterAsADocumentDoes)
{
    const std::string text = "<script language=\"javascript\">\r\nvar x;\r\n</script>\r\n";
    const auto render = [&](const std::string& Name) {
        const std::string file = TestSandbox::WriteFile(Name, text);
        const std::string out = TestSandbox::Folder() + Name + ".png";
        const RenderResult r = RunRenderTool({"--size", "400x120", "--ext", QString::fromStdString(file),
                                              QString::fromStdString(out)});
        EXPECT_EQ(r.Status, 0) << Name << ": " << r.Error;
        return QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);
    };
    const QImage page = render("page.html");
    ASSERT_EQ(page.size(), QSize(400, 120));
    CodeEditWidget reference;
    const int lh = reference.Editor().LineHeight();
    const QRect secondLine(0, lh, 400, lh);
    EXPECT_GT(CountPixels(page, secondLine, [](QRgb c) { return c == Rgb(0xFF0080); }), 5);
    EXPECT_EQ(render("page.txt"), page) << "any other extension is a page too";
    EXPECT_NE(render("page.css"), page);
    EXPECT_EQ(CountPixels(render("page.css"), secondLine, [](QRgb c) { return c == Rgb(0xFF0080); }), 0);
}

// A page highlighter ends a line's tokens at a NUL byte; the picture still shows the rest of the
// line, in the default colours, and the NUL itself as a box of one cell.
TEST(Render, TextAfterANulIsShown)
{
    const auto render = [&](const std::string& Name, const std::string& Text) {
        const std::string file = TestSandbox::WriteFile(Name, Text);
        const std::string out = TestSandbox::Folder() + Name + ".png";
        const RenderResult r =
            RunRenderTool({"--size", "400x80", "--lang", "html", QString::fromStdString(file), QString::fromStdString(out)});
        EXPECT_EQ(r.Status, 0) << Name << ": " << r.Error;
        return QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);
    };
    const QImage withNul = render("nul.html", std::string("abc\0defgh\r\n", 11));
    const QImage withBlank = render("blank.html", "abc defgh\r\n");
    ASSERT_EQ(withNul.size(), QSize(400, 80));

    CodeEditWidget reference;
    reference.resize(400, 80);
    const TCustomCodeEdit& edit = reference.Editor();
    const QPoint origin = reference.viewport()->mapTo(&reference, QPoint());
    const int lh = edit.LineHeight(), cw = edit.CellWidth();
    const auto cells = [&](int FirstCol, int LastCol) {
        return QRect(origin.x() + edit.PaintedGutterWidth() + 2 + (FirstCol - 1) * cw, origin.y(),
                     (LastCol - FirstCol + 1) * cw, lh);
    };
    const auto ink = [](QRgb c) { return qGray(c) < 128; };
    // "defgh" is drawn, the same as after a blank.
    EXPECT_GT(CountPixels(withNul, cells(5, 9), ink), 20);
    for (int col = 5; col <= 9; ++col)
        EXPECT_EQ(withNul.copy(cells(col, col)), withBlank.copy(cells(col, col))) << "column " << col;
    // The NUL's cell holds a hollow box: ink on its sides, none in its middle between them.
    const QRect nul = cells(4, 4);
    EXPECT_GT(CountPixels(withNul, nul, ink), 8);
    EXPECT_EQ(CountPixels(withBlank, nul, ink), 0);
    const int middle = nul.left() + cw / 2;
    int column = 0;
    for (int y = nul.top(); y <= nul.bottom(); ++y)
        column += ink(withNul.pixel(middle, y)) ? 1 : 0;
    EXPECT_LE(column, 2);
}

// The widget gets the bookmark images a document gets: a plain mark with image 12 shows the
// code-snippet glyph in the second glyph slot of its line, one with image 3 the bookmark glyph
// 3, and one with an image the list does not have shows nothing.
TEST(Render, MarksAreDrawnFromTheDocumentBookmarkImages)
{
    const std::string file = TestSandbox::WriteFile("marks.txt", "one\r\ntwo\r\nthree\r\nfour\r\n");
    const std::string out = TestSandbox::Folder() + "marks.png";
    const RenderResult r = RunRenderTool({"--size", "300x120", "--mark", "1,12", "--mark", "2,3", "--mark", "3,99",
                                          QString::fromStdString(file), QString::fromStdString(out)});
    ASSERT_EQ(r.Status, 0) << r.Error;
    const QImage image = QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);

    CodeEditWidget reference;
    TCustomCodeEdit& edit = reference.Editor();
    const QPoint origin = reference.viewport()->mapTo(&reference, QPoint());
    const int lh = edit.LineHeight();
    const int slot = edit.BookMarkOptions().LeftMargin() + edit.BookMarkOptions().Xoffset();
    const auto glyphArea = [&](int Line) {
        return QRect(origin.x() + slot, origin.y() + (Line - 1) * lh, QtBookmarkImages::GlyphWidth, lh);
    };
    const auto is = [](QRgb want) { return [want](QRgb c) { return c == want; }; };
    const QRgb snippetFrame = qRgb(0x20, 0x60, 0xC0), bookmarkFrame = qRgb(0x00, 0x80, 0x80);
    EXPECT_GT(CountPixels(image, glyphArea(1), is(snippetFrame)), 20);
    EXPECT_EQ(CountPixels(image, glyphArea(1), is(bookmarkFrame)), 0);
    EXPECT_GT(CountPixels(image, glyphArea(2), is(bookmarkFrame)), 20);
    const QRect gutter3(origin.x(), origin.y() + 2 * lh, edit.PaintedGutterWidth() - 2, lh);
    EXPECT_EQ(CountPixels(image, gutter3, [](QRgb c) { return c != Rgb(clBtnFace); }), 0);

    const RenderResult bad = RunRenderTool({"--mark", "0,1", QString::fromStdString(file), QString::fromStdString(out)});
    EXPECT_EQ(bad.Status, 2);
    EXPECT_NE(bad.Error.find("--mark takes LINE,IMAGE"), std::string::npos) << bad.Error;
}
