/*
 * Checks how a text drawer measures its cell, shares font records with other users, creates and
 * deletes font handles, and gives a canvas back as it found it. Most tests install a logging
 * backend through a scope object and then build drawers, so that handle creations and deletions
 * land in two lists, while a recording canvas keeps the output. The assertions compare those logs
 * with the shared record's RefCount and the manager's Count. Backend, scope and drawers must be
 * declared in that order: destruction runs in reverse, and the last user of a record still needs
 * the backend to delete its handles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "editor/CustomCodeEdit.h"
#include "editor/FontBackend.h"
#include "editor/TextDrawer.h"
#include "support/RecordingCanvas.h"

namespace {

// Plain cells are 8 x 16, bold ones 9 pixels wide. Handles carry their style in the low four bits
// and every creation and deletion is logged. A font named "Gothic" is a double-byte font.
class TLoggingFontBackend : public TFixedCellFontBackend {
public:
    // The width follows the bold bit alone: 9 for bold or bold italic, 8 for plain or italic.
    // CharSet is read on each call, so a test can change it between font stocks.
    TTextMetrics GetTextMetrics(const TFont&, TFontStyles Style) override
    {
        TTextMetrics m;
        m.Height = 16;
        m.AveCharWidth = m.MaxCharWidth = Width(Style);
        m.CharSet = CharSet;
        return m;
    }
    // Three codes have a width here: 'M' and two double-byte samples. Other codes return false and
    // leave B untouched. As A and C are 0, the full advance A + B + C equals B, and a test
    // controls it with one number.
    bool GetCharABCWidths(const TFont&, TFontStyles Style, unsigned Code, int& A, int& B, int& C) override
    {
        A = 0;
        C = 0;
        if (Code == 'M')
            B = Width(Style);
        else if (Code == 0x8201)
            B = Sample1;
        else if (Code == 0x82A0)
            B = Sample2;
        else
            return false;
        return true;
    }
    // The name alone decides; size and style play no part.
    bool IsDoubleByteFont(const TFont& Font) override { return Font.Name() == "Gothic"; }
    TFontHandle CreateFont(const TFont&, TFontStyles Style) override
    {
        // The counter is raised before use, so no handle is 0 and none repeats, even for the same
        // font and style. The first plain handle is 1 << 4 = 16. Tests get the style back with
        // handle & 15.
        const TFontHandle h = (++FCount << 4) | Style;
        Created.push_back(h);
        return h;
    }
    void DeleteFont(TFontHandle Font) override { Deleted.push_back(Font); }

    static int Width(TFontStyles Style) { return (Style & fsBold) ? 9 : 8; }
    // Live means created exactly once and never deleted. Handle 0 is not live, because CreateFont
    // never returns it.
    bool IsLive(TFontHandle h) const
    {
        return std::count(Created.begin(), Created.end(), h) == 1 &&
               std::count(Deleted.begin(), Deleted.end(), h) == 0;
    }

    int CharSet = 0;
    // The defaults make both samples two plain cells wide, 2 * 8 pixels.
    int Sample1 = 16, Sample2 = 16;
    std::vector<TFontHandle> Created, Deleted;

private:
    TFontHandle FCount = 0;
};

// Installs a backend for one test; the backend must outlive every drawer made under it.
struct BackendScope {
    // SetFontBackend returns the backend it replaces. Keeping that one for the destructor lets
    // scopes nest.
    explicit BackendScope(IFontBackend* Backend) : Previous(SetFontBackend(Backend)) {}
    ~BackendScope() { SetFontBackend(Previous); }
    IFontBackend* Previous;
};

TFont MakeFont(const std::string& Name, int Size, TFontStyles Style = 0)
{
    TFont f;
    f.SetName(Name);
    f.SetSize(Size);
    f.SetStyle(Style);
    return f;
}

}  // namespace

TEST(TextDrawer, AdvanceArrayGrowsInStepsOf64AndIsDroppedWithTheCell)
{
    TLoggingFontBackend backend;
    BackendScope scope(&backend);
    TTextDrawer drawer(fsBold, MakeFont("Courier New", 10));
    RecordingCanvas canvas;
    const TRect rect{0, 0, 2000, 16};

    drawer.StartDrawing(&canvas);
    // The cases are one running sequence on a single drawer, so their order matters. 100 rounds up
    // to 2 * 64 = 128 and 130 to 3 * 64 = 192; 64 and 192 then fit the array already there, and
    // 193 needs a fourth step, 256.
    struct Case { int length, want; };
    for (const Case& c : std::initializer_list<Case>{
             {100, 128},
             {130, 192},
             {64, 192},   // reused, never shrunk
             {192, 192},
             {193, 256},
         }) {
        drawer.CellTextOut(0, 0, ETO_OPAQUE, &rect, std::string(static_cast<size_t>(c.length), 'x'));
        EXPECT_EQ(drawer.AdvanceArrayLength(), c.want) << c.length;
        EXPECT_EQ(canvas.Texts().back().Advances, std::vector<int>(static_cast<size_t>(c.length), 9)) << c.length;
    }
    drawer.StopDrawing();

    // The cell shrinks from 9 to 8 pixels here, so an array still filled with 9 would space the
    // next text wrongly. Length 0 shows that it was dropped, and the 8s below show that it was
    // filled afresh.
    drawer.SetMeasureStyle(0);
    EXPECT_EQ(drawer.AdvanceArrayLength(), 0);
    drawer.StartDrawing(&canvas);
    drawer.CellTextOut(0, 0, 0, &rect, "ab");
    drawer.StopDrawing();
    EXPECT_EQ(canvas.Texts().back().Advances, (std::vector<int>{8, 8}));
}

TEST(TextDrawer, EveryStyleIsDrawnInTheCellOfTheMeasureStyle)
{
    TLoggingFontBackend backend;
    BackendScope scope(&backend);
    struct Case { TFontStyles measure; int cell; };
    for (const Case& c : std::initializer_list<Case>{{fsBold, 9}, {0, 8}, {fsItalic | fsBold, 9}}) {
        TTextDrawer drawer(c.measure, MakeFont("Courier New", 10));
        EXPECT_EQ(drawer.CellWidth(), c.cell);
        EXPECT_EQ(drawer.CellHeight(), 16);
        RecordingCanvas canvas;
        const TRect rect{0, 0, 100, 16};
        drawer.StartDrawing(&canvas);
        drawer.SetDrawStyle(0);
        drawer.CellTextOut(0, 0, 0, &rect, "ab");
        drawer.SetDrawStyle(fsBold);
        // Starts right after the two characters of the first text, at 18 for a 9-pixel cell and 16
        // for an 8-pixel one, so both runs lie on the same grid.
        drawer.CellTextOut(2 * c.cell, 0, 0, &rect, "cd");
        drawer.StopDrawing();

        ASSERT_EQ(canvas.Texts().size(), 2u);
        const auto& plain = canvas.Texts()[0];
        const auto& bold = canvas.Texts()[1];
        // The low four bits tell which style the handle was created with, proving that the runs
        // used different fonts although their advances are equal.
        EXPECT_EQ(plain.Font & 15, 0u);
        EXPECT_EQ(bold.Font & 15, fsBold);
        EXPECT_EQ(plain.Advances, std::vector<int>(2, c.cell)) << int(c.measure);
        EXPECT_EQ(bold.Advances, plain.Advances) << int(c.measure);
    }
}

TEST(TextDrawer, EditorsWithEqualFontsShareOneRecordAndItsHandles)
{
    TLoggingFontBackend backend;
    BackendScope scope(&backend);
    // Later counts are compared with this value, so the test does not rely on the manager being
    // empty at the start.
    const int before = FontsInfoManager().Count();
    {
        // Held by pointer so that it can be destroyed in mid-test while e2 goes on using the
        // record.
        auto e1 = std::make_unique<TCustomCodeEdit>();
        TCustomCodeEdit e2;
        TSharedFontsInfo* shared = e1->TextDrawer().FontStock().FontsInfo();
        EXPECT_EQ(e2.TextDrawer().FontStock().FontsInfo(), shared);
        EXPECT_EQ(shared->RefCount, 2);
        EXPECT_EQ(FontsInfoManager().Count(), before + 1);

        // Italic, underline and strike-out are styles of the same base font; bold is another weight.
        TTextDrawer italic(0, MakeFont("Courier New", 10, fsItalic | fsUnderline | fsStrikeOut));
        EXPECT_EQ(italic.FontStock().FontsInfo(), shared);
        EXPECT_EQ(shared->RefCount, 3);
        TTextDrawer bold(0, MakeFont("Courier New", 10, fsBold));
        EXPECT_NE(bold.FontStock().FontsInfo(), shared);
        TTextDrawer larger(0, MakeFont("Courier New", 12));
        EXPECT_NE(larger.FontStock().FontsInfo(), shared);
        // One record for the regular font, one for bold and one for size 12; the italic drawer
        // adds none.
        EXPECT_EQ(FontsInfoManager().Count(), before + 3);

        // One handle per style for all users.
        const TFontHandle plainHandle = shared->FontsData[0].Handle;
        // FontsData is indexed by the style bits, 0 being plain. The handle exists before the
        // three calls below, so they have to find it instead of creating another.
        ASSERT_NE(plainHandle, 0u);
        e1->TextDrawer().SetDrawStyle(0);
        e2.TextDrawer().SetDrawStyle(0);
        italic.SetDrawStyle(0);
        EXPECT_EQ(std::count(backend.Created.begin(), backend.Created.end(), plainHandle), 1);

        const size_t deletedBefore = backend.Deleted.size();
        // Three users become two, so the record has to stay and no handle may be deleted yet.
        e1.reset();
        EXPECT_EQ(shared->RefCount, 2);
        EXPECT_EQ(backend.Deleted.size(), deletedBefore);
        RecordingCanvas canvas;
        e2.TextDrawer().StartDrawing(&canvas);
        EXPECT_TRUE(backend.IsLive(canvas.Font()));
        e2.TextDrawer().StopDrawing();
    }
    EXPECT_EQ(FontsInfoManager().Count(), before);
    // Every handle made was deleted exactly once when its record's last user let go.
    std::vector<TFontHandle> created = backend.Created, deleted = backend.Deleted;
    // Sorting takes out the order of deletion, which is left open, but keeps duplicates: a handle
    // deleted twice would still make the lists differ.
    std::sort(created.begin(), created.end());
    std::sort(deleted.begin(), deleted.end());
    EXPECT_EQ(deleted, created);
}

TEST(TextDrawer, ChangingTheBaseFontReturnsTheOldRecord)
{
    TLoggingFontBackend backend;
    BackendScope scope(&backend);
    const int before = FontsInfoManager().Count();
    TTextDrawer drawer(fsBold, MakeFont("Courier New", 10));
    TSharedFontsInfo* first = drawer.FontStock().FontsInfo();
    // Copied out now, because the old record leaves the manager with its last user and `first`
    // must not be followed after the font changes.
    const TFontHandle firstBold = first->FontsData[fsBold].Handle;

    const TFont other = MakeFont("Lucida Console", 10);
    drawer.SetBaseFont(&other);
    // Compares the name and not the address, since a new record may be allocated where the old one
    // stood.
    EXPECT_NE(drawer.FontStock().FontsInfo()->BaseKey.Name, "Courier New");
    EXPECT_EQ(FontsInfoManager().Count(), before + 1);
    EXPECT_EQ(std::count(backend.Deleted.begin(), backend.Deleted.end(), firstBold), 1);

    // Setting the font it already has keeps the record and its count.
    TSharedFontsInfo* second = drawer.FontStock().FontsInfo();
    drawer.SetBaseFont(&other);
    EXPECT_EQ(drawer.FontStock().FontsInfo(), second);
    // An acquire without its matching release would leave 2 here.
    EXPECT_EQ(second->RefCount, 1);
}

TEST(TextDrawer, ReleasedFontResourcesAreCreatedAgainNotReused)
{
    TLoggingFontBackend backend;
    BackendScope scope(&backend);
    TTextDrawer drawer(fsBold, MakeFont("Courier New", 10));
    // Makes plain the current style, so that the call after the release asks for a style the
    // drawer already has. A shortcut for an unchanged style must not survive the release.
    drawer.SetDrawStyle(0);
    drawer.ReleaseFontResources();
    EXPECT_FALSE(backend.Deleted.empty());

    // The same style again must not hand out the deleted handle.
    drawer.SetDrawStyle(0);
    RecordingCanvas canvas;
    drawer.StartDrawing(&canvas);
    EXPECT_NE(canvas.Font(), 0u);
    EXPECT_TRUE(backend.IsLive(canvas.Font()));
    drawer.StopDrawing();
}

TEST(TextDrawer, DoubleByteAdvanceIsMeasuredOnlyForWideShiftJisCells)
{
    TLoggingFontBackend backend;
    BackendScope scope(&backend);
    struct Case { const char* name; int charset, sample1, sample2, want; };
    for (const Case& c : std::initializer_list<Case>{
             {"Courier New", 128, 16, 16, 0},        // not a double-byte font: never measured
             {"Gothic", 128, 16, 16, 16},             // two cells wide
             {"Gothic", 128, 12, 12, 12},             // exactly 1.5 cells
             {"Gothic", 128, 11, 11, INT_MAX},        // narrower than 1.5 cells
             {"Gothic", 128, 16, 14, INT_MAX},        // the two samples disagree
             {"Gothic", 0, 16, 16, INT_MAX},          // not Shift-JIS
         }) {
        // Set before the stock exists, so whenever it measures, it sees this case's numbers.
        backend.CharSet = c.charset;
        backend.Sample1 = c.sample1;
        backend.Sample2 = c.sample2;
        const TFont font = MakeFont(c.name, 10);
        TFontStock stock(&font);
        // With a cell of 8 pixels the limit of 1.5 cells is 12, so samples of 12 pass and samples
        // of 11 do not. A wanted 0 marks a font that is not double-byte, INT_MAX one that is but
        // does not qualify.
        EXPECT_EQ(stock.CharAdvance(), 8);
        EXPECT_EQ(stock.DoubleByteAdvance(), c.want) << c.name << " " << c.charset << " " << c.sample1;
    }
}

TEST(TextDrawer, AMissingBaseFontIsRefused)
{
    // Caught by hand so that the message can be compared as well as the type. An exception of
    // another type passes this handler, and GoogleTest reports it as a failure.
    try {
        TFontStock stock(nullptr);
        FAIL();
    } catch (const EheFontStockException& e) {
        EXPECT_EQ(e.Message(), "SetBaseFont: 'Value' must be specified.");
    }
    // The drawer reports the same mistake with its own exception type, so its callers need not
    // know the font stock's.
    TTextDrawer drawer(fsBold, MakeFont("Courier New", 10));
    try {
        drawer.SetBaseFont(nullptr);
        FAIL();
    } catch (const EheTextDrawerException& e) {
        EXPECT_EQ(e.Message(), "SetBaseFont: 'Value' must be specified.");
    }
}

TEST(TextDrawer, ColoursReachTheCanvasAtStartAndThenOnlyWhenTheyChange)
{
    // No logging backend is installed, as this test needs no more than some non-zero font handle.
    TTextDrawer drawer(fsBold, MakeFont("Courier New", 10));
    RecordingCanvas canvas;
    // Stored while not drawing; system colours are converted for the canvas.
    drawer.SetForeground(clRed);
    drawer.SetBackground(clHighlight);
    EXPECT_TRUE(canvas.Calls().empty());

    drawer.StartDrawing(&canvas);
    EXPECT_EQ(canvas.TextColor(), ColorToRGB(clRed));
    EXPECT_EQ(canvas.BkColor(), ColorToRGB(clHighlight));
    EXPECT_NE(canvas.Font(), 0u);
    drawer.StartDrawing(&canvas);  // nested: nothing applied again
    canvas.Clear();
    drawer.SetForeground(clRed);
    EXPECT_TRUE(canvas.Calls().empty());
    drawer.SetBackground(clYellow);
    EXPECT_EQ(canvas.Calls(), (std::vector<std::string>{"bg " + RecordingCanvas::Hex(clYellow)}));
    drawer.StopDrawing();
    // Two starts need two stops: the first only ends the inner level and keeps the canvas, the
    // second lets go of it.
    EXPECT_EQ(drawer.Canvas(), &canvas);
    drawer.StopDrawing();
    EXPECT_EQ(drawer.Canvas(), nullptr);

    canvas.Clear();
    drawer.SetForeground(clBlue);
    EXPECT_TRUE(canvas.Calls().empty());
}

// Whatever the drawer selects into a canvas is taken back when its drawing ends, nested drawing
// included: the canvas's next user finds the font, colours and spacing it left there.
TEST(TextDrawer, TheCanvasStateIsSavedAndRestoredAroundDrawing)
{
    TLoggingFontBackend backend;
    BackendScope scope(&backend);
    TTextDrawer drawer(fsBold, MakeFont("Courier New", 10));
    drawer.SetCharSpacing(2);
    RecordingCanvas canvas;
    const TRect rect{0, 0, 100, 16};
    // The same drawer goes round twice, so anything it remembers from the first round must not
    // keep it from applying its font and colours to the restored canvas in the second.
    for (int round = 0; round < 2; ++round) {
        // These values differ from what the drawer selects, so finding them again afterwards shows
        // a restore. They are set before Clear, which leaves the drawer's own "save" as the first
        // logged call.
        canvas.SelectFont(777);
        canvas.SetTextColor(0x123456);
        canvas.SetBkColor(0x654321);
        canvas.SetTextCharacterExtra(3);
        canvas.Clear();

        drawer.StartDrawing(&canvas);
        drawer.StartDrawing(&canvas);
        drawer.SetForeground(round == 0 ? clRed : clBlue);
        drawer.SetBackground(clYellow);
        drawer.SetDrawStyle(round == 0 ? fsBold : fsItalic);
        drawer.CellTextOut(0, 0, ETO_OPAQUE, &rect, "ab");
        drawer.StopDrawing();
        // The inner stop must not restore yet: the spacing is still the drawer's 2 and not the
        // canvas's 3.
        EXPECT_NE(canvas.Font(), 777u) << "still drawing";
        EXPECT_EQ(canvas.CharacterExtra(), 2);
        drawer.StopDrawing();

        EXPECT_EQ(canvas.Font(), 777u) << round;
        EXPECT_EQ(canvas.TextColor(), 0x123456) << round;
        EXPECT_EQ(canvas.BkColor(), 0x654321) << round;
        EXPECT_EQ(canvas.CharacterExtra(), 3) << round;
        // No saved state left over and a single "save" show that the nested start did not save
        // again. With "save" first and "restore" last, no logged call falls outside the pair.
        EXPECT_EQ(canvas.SavedStates(), 0) << round;
        ASSERT_FALSE(canvas.Calls().empty());
        EXPECT_EQ(canvas.Calls().front(), "save") << round;
        EXPECT_EQ(canvas.Calls().back(), "restore") << round;
        EXPECT_EQ(canvas.Calls("save").size(), 1u) << round;
        // The text itself went out in the drawer's colours.
        ASSERT_EQ(canvas.Texts().size(), 1u);
        EXPECT_EQ(canvas.Texts()[0].Fg, ColorToRGB(round == 0 ? clRed : clBlue));
    }
}
