#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include "editor/qt/CodeEditWidget.h"
#include "support/TestSandbox.h"

namespace {

struct RenderResult {
    int Status = -1;
    std::string Error;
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
