// The GIF reader on the fixtures of tests/data/images (made by make-images.py there, which also
// prints the pixel hashes pinned below from the pixels it encoded).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/images/GifDecl.h"
#include "app/images/GifErrors.h"
#include "app/images/GifFile.h"
#include "platform/Exception.h"
#include "platform/ScreenCursor.h"
#include "platform/StringList.h"

namespace {

std::string Fixture(const std::string& Name) { return std::string(ORVANE_TEST_DATA "/images/") + Name; }

struct TImageWant {
    int Left, Top, Width, Height;
    bool Interlaced;
    uint32_t Hash;
};

// The class and message of what loading the fixture raises; "" when it loads.
std::string LoadFailure(const std::string& Name)
{
    try {
        TGifFile gif;
        gif.LoadFromFile(Fixture(Name));
        return "";
    } catch (const EGifException& E) {
        return "EGifException: " + E.Message();
    } catch (const EIndexOutOfBounds& E) {
        return "EIndexOutOfBounds: " + E.Message();
    } catch (const EInOutError& E) {
        return "EInOutError: " + E.Message();
    } catch (const Exception& E) {
        return std::string("other: ") + E.Message();
    }
}

struct RecordingCursor : IScreenCursor {
    std::vector<TCursor> Shown;
    void SetCursor(TCursor Cursor) override { Shown.push_back(Cursor); }
};

}  // namespace

// A GIF89a with a graphic control extension, a comment and one image smaller than the logical
// screen, whose local colour table is smaller than the global one.
TEST(GifFile, ReadsTheScreenTheExtensionsAndAnImageWithItsOwnTable)
{
    TGifFile gif;
    gif.LoadFromFile(Fixture("screen100x50.gif"));
    EXPECT_EQ(gif.Signature, "GIF89a");
    EXPECT_EQ(gif.ScreenWidth, 100);
    EXPECT_EQ(gif.ScreenHeight, 50);
    EXPECT_TRUE(gif.HasGlobalColorTable);
    EXPECT_EQ(gif.BitsPerPixel, 4);
    EXPECT_EQ(gif.GlobalColorTable.Count, 16);
    EXPECT_EQ(gif.GlobalColorTable.Colors[1].Red, 37);  // the fixture's colours: i*37, i*91, i*151
    EXPECT_EQ(gif.GlobalColorTable.Colors[1].Blue, 151);
    ASSERT_EQ(gif.Images.size(), 1u);
    const TGifSubImage& image = *gif.Images[0];
    EXPECT_EQ(image.Owner, &gif);
    EXPECT_TRUE(image.HasLocalColorTable);
    EXPECT_EQ(image.LocalColorTable.Count, 4);
    EXPECT_EQ(image.BitsPerPixel, 2);
    EXPECT_EQ(image.LZWCodeSize, 2);
    EXPECT_EQ(image.PackedFields, 0x81);
    ASSERT_EQ(image.Extensions.size(), 2u);
    EXPECT_EQ(image.Extensions[0]->Kind, TExtensionKind::ekGraphicControl);
    EXPECT_EQ(image.Extensions[0]->FixedBytes, std::string("\x04\x05\x0A\x00\x00\x00", 6));
    EXPECT_EQ(image.Extensions[1]->Kind, TExtensionKind::ekComment);
    EXPECT_EQ(image.Extensions[1]->Data, std::vector<std::string>{"made for the tests"});
    // Pixel (x, y) is (x + y) mod 4.
    for (size_t y = 1; y <= 4; ++y)
        for (size_t x = 1; x <= 10; ++x)
            EXPECT_EQ(image.Pixels->Get(x, y), (x + y - 2) % 4) << x << "," << y;
}

// Every image of every fixture that loads: where it is, its size, and the pixels it decoded to.
TEST(GifFile, DecodesEachImageOfTheFixtures)
{
    struct Case {
        const char* Name;
        int ScreenWidth, ScreenHeight;
        std::vector<TImageWant> Images;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"interlaced10.gif", 4, 10, {{0, 0, 4, 10, true, 0xbee7c799}}},
             {"interlaced3.gif", 4, 3, {{0, 0, 4, 3, true, 0x6fac8d09}}},
             {"interlaced1.gif", 4, 1, {{0, 0, 4, 1, true, 0x4b95f515}}},
             {"several.gif",
              20,
              20,
              {{0, 0, 20, 20, false, 0x56ffdfa5}, {2, 3, 5, 6, false, 0xd9d8937b}, {4, 4, 16, 16, false, 0x960f53c5}}},
             // 32 and 64 colours are valid GIF too.
             {"colors32.gif", 8, 8, {{0, 0, 8, 8, false, 0x4a23b805}}},
             {"colors64.gif", 8, 8, {{0, 0, 8, 8, false, 0x0eb358c5}}},
             {"colors128.gif", 8, 8, {{0, 0, 8, 8, false, 0x0eb358c5}}},
             {"upper87A.gif", 3, 2, {{0, 0, 3, 2, false, 0x5ed2ba43}}},
             // Two rows of data for five rows: the rest stay 0.
             {"partial.gif", 4, 5, {{0, 0, 4, 5, false, 0xec8dd371}}},
             // A full table followed by codes without a clear code, and the same pixels with clear codes.
             {"deferredclear.gif", 96, 96, {{0, 0, 96, 96, false, 0x6e9ebfc2}}},
             {"clearcodes.gif", 96, 96, {{0, 0, 96, 96, false, 0x6e9ebfc2}}},
             // Data that does not begin with a clear code.
             {"noclear.gif", 6, 3, {{0, 0, 6, 3, false, 0x3b49ad7d}}},
             // One colour throughout: codes that name the entry the decoder is about to make.
             {"run.gif", 30, 10, {{0, 0, 30, 10, false, 0x29de0341}}},
             // A frame without pixels (a clear code, then the end code).
             {"emptyframe.gif", 2, 2, {{0, 0, 0, 0, false, 0x811C9DC5}, {0, 0, 2, 2, false, 0x32b1bc33}}},
         }) {
        SCOPED_TRACE(c.Name);
        TGifFile gif;
        gif.LoadFromFile(Fixture(c.Name));
        EXPECT_EQ(gif.ScreenWidth, c.ScreenWidth);
        EXPECT_EQ(gif.ScreenHeight, c.ScreenHeight);
        ASSERT_EQ(gif.Images.size(), c.Images.size());
        for (size_t i = 0; i < c.Images.size(); ++i) {
            const TGifSubImage& image = *gif.Images[i];
            const TImageWant& want = c.Images[i];
            EXPECT_EQ(image.ImageLeft, want.Left) << i;
            EXPECT_EQ(image.ImageTop, want.Top) << i;
            EXPECT_EQ(image.ImageWidth, want.Width) << i;
            EXPECT_EQ(image.ImageHeight, want.Height) << i;
            EXPECT_EQ(image.Interlaced, want.Interlaced) << i;
            EXPECT_EQ(PixelHash(image), want.Hash) << i;
        }
    }
}

// Each row of the interlaced fixture holds its own row number, so a row in the wrong place shows.
TEST(GifFile, InterlacedRowsLandWhereTheyBelong)
{
    TGifFile gif;
    gif.LoadFromFile(Fixture("interlaced10.gif"));
    const TByteArray2D& pixels = *gif.Images[0]->Pixels;
    for (size_t y = 1; y <= 10; ++y)
        EXPECT_EQ(pixels.Get(1, y), y - 1);
}

TEST(GifFile, ExtensionsStayWithTheImageTheyPrecede)
{
    TGifFile gif;
    gif.LoadFromFile(Fixture("several.gif"));
    ASSERT_EQ(gif.Images.size(), 3u);
    ASSERT_EQ(gif.Images[0]->Extensions.size(), 1u);
    const TExtension& app = *gif.Images[0]->Extensions[0];
    EXPECT_EQ(app.Kind, TExtensionKind::ekApplication);
    EXPECT_EQ(app.FixedBytes, "\x0B" "NETSCAPE2.0");
    EXPECT_EQ(app.Data, std::vector<std::string>{std::string("\x01\x00\x00", 3)});
    ASSERT_EQ(gif.Images[1]->Extensions.size(), 2u);
    EXPECT_EQ(gif.Images[1]->Extensions[0]->Kind, TExtensionKind::ekPlainText);
    EXPECT_EQ(gif.Images[1]->Extensions[0]->FixedBytes.size(), 13u);
    EXPECT_EQ(gif.Images[1]->Extensions[0]->Data, std::vector<std::string>{"hello"});
    EXPECT_EQ(gif.Images[1]->Extensions[1]->Kind, TExtensionKind::ekGraphicControl);
    EXPECT_EQ(gif.Images[1]->LocalColorTable.Count, 8);
    EXPECT_TRUE(gif.Images[2]->Extensions.empty());
    EXPECT_EQ(gif.Images[2]->LocalColorTable.Count, 256);
    EXPECT_EQ(gif.Images[2]->LZWCodeSize, 8);
    // Without its own table an image starts from the global table's size.
    EXPECT_FALSE(gif.Images[0]->HasLocalColorTable);
    EXPECT_EQ(gif.Images[0]->LocalColorTable.Count, 2);
}

// What the reader refuses, with its messages.
TEST(GifFile, RefusesWhatItCannotReadWithItsMessages)
{
    struct Case {
        const char* Name;
        const char* Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"badversion.gif", "EGifException: Gif Version must be 87a or 89a"},
             {"badextension.gif", "EGifException: Unrecognized extension block.\r\nCode = $42"},
             // A byte where a block should begin ends the load instead of being guessed past.
             {"stray.gif", "EGifException: Unrecognized block.\r\nCode = $00"},
             {"codesize1.gif", "EGifException: Bad code Size"},
             {"codesize10.gif", "EGifException: Bad code Size"},
             {"badcode.gif", "EGifException: Bad code"},
             {"toomany.gif", "EIndexOutOfBounds: Dynamic array index out of bounds"},
             {"truncated.gif", "EInOutError: Read beyond end of file"},
             // Refused before anything is allocated for it.
             {"huge.gif", "EGifException: Image too large: 65535 x 65535 pixels"},
             // A JPEG under a GIF name.
             {"photo.gif", "EGifException: Gif Version must be 87a or 89a"},
             {"missing.gif",
              "EInOutError: Cannot open file \"" ORVANE_TEST_DATA "/images/missing.gif\". No such file or directory"},
         }) {
        EXPECT_EQ(LoadFailure(c.Name), c.Want) << c.Name;
    }
}

// The busy cursor shows while a file is read and goes again however the reading ends.
TEST(GifFile, TheBusyCursorGoesAgainAfterAFailure)
{
    RecordingCursor cursor;
    IScreenCursor* previous = SetScreenCursorBackend(&cursor);
    EXPECT_EQ(LoadFailure("truncated.gif"), "EInOutError: Read beyond end of file");
    EXPECT_EQ(LoadFailure("run.gif"), "");
    SetScreenCursorBackend(previous);
    EXPECT_EQ(cursor.Shown, (std::vector<TCursor>{TCursor::crHourGlass, TCursor::crDefault, TCursor::crHourGlass,
                                                  TCursor::crDefault}));
}

// An image of 2^28 pixels is accepted; only the row its data fills takes memory.
TEST(GifFile, RowsTakeMemoryOnlyOnceTheyAreFilled)
{
    TGifFile gif;
    gif.LoadFromFile(Fixture("largeempty.gif"));
    const TByteArray2D& pixels = *gif.Images[0]->Pixels;
    EXPECT_EQ(pixels.Columns(), 16384u);
    EXPECT_EQ(pixels.Rows(), 16384u);
    EXPECT_EQ(pixels.StoredBytes(), 16384u);
    EXPECT_EQ(pixels.Get(16384, 1), 1);
    EXPECT_EQ(pixels.RowData(2), nullptr);
    EXPECT_EQ(pixels.Get(1, 16384), 0);
}

// However many images a file holds, the pixels it may expand to are tied to its size.
TEST(GifFile, ThePixelsOfAFileAreBoundedByItsSize)
{
    TGifFile gif;
    gif.LoadFromFile(Fixture("run.gif"));
    gif.ReservePixels(MaxGifImagePixels - 300);
    try {
        gif.ReservePixels(1);
        ADD_FAILURE() << "no failure";
    } catch (const EGifException& E) {
        EXPECT_EQ(E.Message(), "Image data too large for the file");
    }
}

// All the images of a file together may take the pixels of one image of the largest size, and
// beyond that 64 pixels per byte of the file: a 2 MB file of many huge one-colour images is
// refused once it has cost what one image may.
TEST(GifFile, TheBudgetOfAFileGrowsWithItsSizeOnlyBeyondOneLargestImage)
{
    // A valid file with no image, of about Size bytes: a comment fills it.
    const auto file = [](size_t Size) {
        std::string bytes("GIF89a\x01\x00\x01\x00\x00\x00\x00!\xFE", 15);
        while (bytes.size() + 256 < Size)
            bytes += '\xFF' + std::string(255, 'c');
        return bytes + std::string("\x00;", 2);
    };
    // 2 MB: 64 pixels a byte is less than one largest image, which is all it may cost.
    const std::string small = file(2'000'000);
    TGifFile a;
    a.LoadFromBytes(small);
    a.ReservePixels(MaxGifImagePixels);
    EXPECT_THROW(a.ReservePixels(1), EGifException);
    // 16 MB: 64 pixels a byte.
    const std::string large = file(16u << 20);
    TGifFile b;
    b.LoadFromBytes(large);
    b.ReservePixels(64 * large.size());
    EXPECT_THROW(b.ReservePixels(1), EGifException);
}

// Image data without an end code runs past its last block.
TEST(GifFile, DataWithoutAnEndCodeRunsOutOfBlocks)
{
    TGifSubImage image(4, nullptr);
    image.ImageWidth = 2;
    image.ImageHeight = 1;
    image.Data.AddBlock("\x04");  // clear code (4) and a literal 0, three bits each
    try {
        image.DecodeLZW();
        ADD_FAILURE() << "no failure";
    } catch (const EStringListError& E) {
        EXPECT_EQ(E.Message(), "List index out of bounds (1)");
    }
}

TEST(GifFile, ANewFileAndANewImageHoldTheirDefaults)
{
    const TGifFile gif;
    EXPECT_EQ(gif.Signature, "GIF87a");
    EXPECT_TRUE(gif.HasGlobalColorTable);
    EXPECT_EQ(gif.BitsPerPixel, 1);
    EXPECT_EQ(gif.GlobalColorTable.Count, 2);
    EXPECT_EQ(gif.GlobalColorTable.Colors[1].Green, 255);
    EXPECT_TRUE(gif.Images.empty());

    struct Case {
        int Colors;
        int Bits;
        int CodeSize;
    };
    for (const Case& c : std::initializer_list<Case>{
             {2, 1, 2}, {4, 2, 2}, {8, 3, 3}, {16, 4, 4}, {32, 5, 5}, {64, 6, 6}, {128, 8, 8}, {256, 8, 8}}) {
        const TGifSubImage image(c.Colors, nullptr);
        EXPECT_EQ(image.BitsPerPixel, c.Bits) << c.Colors;
        EXPECT_EQ(image.LZWCodeSize, c.CodeSize) << c.Colors;
        EXPECT_EQ(image.LocalColorTable.Count, c.Colors) << c.Colors;
        EXPECT_EQ(image.PackedFields, 0) << c.Colors;
    }
    for (int colors : {0, 3, 512}) {
        try {
            TGifSubImage image(colors, nullptr);
            ADD_FAILURE() << colors;
        } catch (const EGifException& E) {
            EXPECT_EQ(E.Message(), "Number of colors must be 2, 4, 8, 16 or 256");
        }
    }
}

TEST(GifFile, DefaultColorTables)
{
    TColorTable table;
    SetDefaultColorTable(table, 16);
    EXPECT_EQ(table.Count, 16);
    const auto rgb = [&](int i) {
        return std::vector<int>{table.Colors[i].Red, table.Colors[i].Green, table.Colors[i].Blue};
    };
    EXPECT_EQ(rgb(1), (std::vector<int>{128, 0, 0}));
    EXPECT_EQ(rgb(8), (std::vector<int>{192, 192, 192}));
    EXPECT_EQ(rgb(9), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(rgb(15), (std::vector<int>{255, 255, 255}));
    SetDefaultColorTable(table, 256);
    EXPECT_EQ(rgb(200), (std::vector<int>{200, 200, 200}));
    // Other sizes set only the count.
    SetDefaultColorTable(table, 4);
    EXPECT_EQ(table.Count, 4);
    EXPECT_EQ(rgb(1), (std::vector<int>{1, 1, 1}));
}

// The rows an interlaced image fills, in order, from row 0 of the first pass.
TEST(GifFile, InterlacedRowOrder)
{
    struct Case {
        int Height;
        std::vector<int> Rows;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0, {}},
             {1, {0}},
             {2, {0, 1}},
             {3, {0, 2, 1}},
             {5, {0, 4, 2, 1, 3}},
             {9, {0, 8, 4, 2, 6, 1, 3, 5, 7}},
             {10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}},
             {17, {0, 8, 16, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15}},
         }) {
        std::vector<int> rows;
        int pass = 1;
        for (int row = c.Height > 0 ? 0 : -1; row >= 0 && rows.size() < 100; row = NextInterlacedRow(row, c.Height, pass))
            rows.push_back(row);
        EXPECT_EQ(rows, c.Rows) << c.Height;
        // Once done it stays done.
        EXPECT_EQ(NextInterlacedRow(0, c.Height, pass), -1) << c.Height;
    }
}

TEST(GifFile, ByteArraysCheckTheirIndexes)
{
    TBigByteArray row(3);
    row.Set(1, 7);
    row.Set(3, 9);
    EXPECT_EQ(row.Get(1), 7);
    for (size_t i : {size_t{0}, size_t{4}})
        EXPECT_THROW(row.Set(i, 1), EIndexOutOfBounds) << i;

    TByteArray2D matrix(3, 2);
    matrix.SetRow(2, row);
    EXPECT_EQ(matrix.Get(3, 2), 9);
    EXPECT_EQ(matrix.Get(3, 1), 0);
    EXPECT_THROW(matrix.SetRow(3, row), EIndexOutOfBounds);
    EXPECT_THROW(matrix.SetRow(0, row), EIndexOutOfBounds);
    try {
        matrix.SetRow(1, TBigByteArray(2));
        ADD_FAILURE() << "no failure";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Row doesn't have equal number of elements as Matrix row");
    }
}

TEST(GifFile, TheDataBufferReadsItsBlocksInOrder)
{
    TByteBuffer buffer;
    buffer.AddBlock("ab");
    buffer.AddBlock("c");
    EXPECT_EQ(buffer.TotalBytes(), 3u);
    EXPECT_EQ(buffer.BlockCount(), 2);
    std::string read;
    for (int i = 0; i < 3; ++i)
        read += static_cast<char>(buffer.ReadByte());
    EXPECT_EQ(read, "abc");
    EXPECT_THROW(buffer.ReadByte(), EStringListError);
    buffer.Rewind();
    EXPECT_EQ(buffer.ReadByte(), 'a');
}
