/*
 * Reads one GIF image and expands its LZW data into rows of colour indices. LoadFromStream takes
 * the descriptor, any local colour table and the sub-blocks in file order, creates the pixel
 * matrix once the size is known, and then calls DecodeLZW. The decoder turns codes into strings of
 * indices and hands them to TRowWriter, which gathers one row at a time, charges it to the owning
 * file if there is one, and stores it in Pixels. PixelHash condenses the finished matrix to one
 * number.
 */
#include "GifSubImage.h"

#include <string>

#include "GifDecl.h"
#include "GifErrors.h"
#include "GifFile.h"
#include "GifStream.h"

namespace {

constexpr int MaxCodeWidth = 12;
constexpr int TableSize = 1 << MaxCodeWidth;

// 32- and 64-colour tables are legal GIF and accepted as well.
int BitsForColorCount(int ColorCount)
{
    switch (ColorCount) {
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    case 16: return 4;
    case 32: return 5;
    case 64: return 6;
    case 128:
    case 256: return 8;
    default: throw EGifException("Number of colors must be 2, 4, 8, 16 or 256");
    }
}

// Where decoded pixels go: a row buffer that becomes the next row of the matrix once full, in
// sequential or interlaced order.
class TRowWriter {
public:
    explicit TRowWriter(TGifSubImage& Image)
        : FImage(Image), FBuffer(Image.ImageWidth), FWidth(Image.ImageWidth), FHeight(Image.ImageHeight)
    {
    }

    // Appends the string held backwards in Stack[0..Count).
    void WriteReversed(const uint8_t* Stack, int Count)
    {
        // A row of width 0 would never count as full, so the writes would run past the empty
        // buffer.
        if (FWidth == 0)
            throw EIndexOutOfBounds(SIndexOutOfBounds);
        uint8_t* row = FBuffer.Data();
        for (int i = Count - 1; i >= 0; --i) {
            row[FColumn++] = Stack[i];
            if (FColumn == FWidth)
                FlushRow();
        }
    }

private:
    void FlushRow()
    {
        FColumn = 0;
        // Once the last row is stored, FRow is FHeight in sequential order and -1 in interlaced
        // order, so one more full row raises. The test precedes ReservePixels, so a row without a
        // place is not charged.
        if (FRow < 0 || FRow >= FHeight)
            throw EIndexOutOfBounds(SIndexOutOfBounds);
        if (FImage.Owner)
            FImage.Owner->ReservePixels(FWidth);
        FImage.Pixels->SetRow(static_cast<size_t>(FRow) + 1, FBuffer);
        FRow = FImage.Interlaced ? NextInterlacedRow(FRow, FHeight, FPass) : FRow + 1;
    }

    TGifSubImage& FImage;
    TBigByteArray FBuffer;
    size_t FColumn = 0;
    size_t FWidth;
    int FHeight;
    int FRow = 0;
    int FPass = 1;
};

}  // namespace

TGifSubImage::TGifSubImage(int ColorCount, TGifFile* Owner) : Owner(Owner)
{
    BitsPerPixel = static_cast<uint8_t>(BitsForColorCount(ColorCount));
    // One-bit images still use code size 2, the smallest DecodeLZW accepts.
    LZWCodeSize = BitsPerPixel == 1 ? 2 : BitsPerPixel;
    SetDefaultColorTable(LocalColorTable, ColorCount);
    PackedFields = PackedFieldsFromFlags();
}

// An interlaced image with a local table and BitsPerPixel 8 gives 0x80 | 7 | 0x40 = 0xC7.
uint8_t TGifSubImage::PackedFieldsFromFlags() const
{
    uint8_t flags = 0;
    if (HasLocalColorTable)
        flags |= 0x80 | ((BitsPerPixel - 1) & 7);
    if (Interlaced)
        flags |= 0x40;
    return flags;
}

void TGifSubImage::CreatePixels()
{
    // Widened first, as 65535 x 65535 would overflow int. The limit itself is allowed, so 16384 x
    // 16384 passes, and it is tested before the matrix is allocated.
    const uint64_t pixels = uint64_t{ImageWidth} * ImageHeight;
    if (pixels > MaxGifImagePixels)
        throw EGifException("Image too large: " + std::to_string(ImageWidth) + " x " + std::to_string(ImageHeight) +
                            " pixels");
    Pixels = std::make_unique<TByteArray2D>(ImageWidth, ImageHeight);
}

void TGifSubImage::LoadFromStream(TGifStream& Stream)
{
    ImageLeft = Stream.ReadWord();
    ImageTop = Stream.ReadWord();
    ImageWidth = Stream.ReadWord();
    ImageHeight = Stream.ReadWord();
    PackedFields = Stream.ReadByte();
    Interlaced = (PackedFields & 0x40) != 0;
    HasLocalColorTable = (PackedFields & 0x80) != 0;
    BitsPerPixel = static_cast<uint8_t>((PackedFields & 7) + 1);
    if (HasLocalColorTable) {
        // The low three bits give 2 entries for 0 and 256 for 7, so the loop stays inside Colors.
        LocalColorTable.Count = static_cast<uint16_t>(1 << BitsPerPixel);
        for (int i = 0; i < LocalColorTable.Count; ++i) {
            LocalColorTable.Colors[i].Red = Stream.ReadByte();
            LocalColorTable.Colors[i].Green = Stream.ReadByte();
            LocalColorTable.Colors[i].Blue = Stream.ReadByte();
        }
    }
    CreatePixels();
    LZWCodeSize = Stream.ReadByte();
    // A length byte of 0 ends the sub-blocks. A code may straddle two blocks, so all are collected
    // before decoding starts.
    for (uint8_t length = Stream.ReadByte(); length != 0; length = Stream.ReadByte())
        Data.AddBlock(Stream.Read(length));
    DecodeLZW();
}

void TGifSubImage::DecodeLZW()
{
    if (LZWCodeSize < 2 || LZWCodeSize > 9)
        throw EGifException("Bad code Size");
    // LoadFromStream has already made the matrix; this serves a direct call.
    if (!Pixels)
        CreatePixels();
    const int clearCode = 1 << LZWCodeSize;
    const int endCode = clearCode + 1;

    // For each code above the literals: the code it extends, its last and its first character.
    std::vector<uint16_t> prefix(TableSize);
    std::vector<uint8_t> suffix(TableSize);
    std::vector<uint8_t> first(TableSize);
    for (int i = 0; i < clearCode && i < TableSize; ++i) {
        suffix[i] = static_cast<uint8_t>(i);
        first[i] = static_cast<uint8_t>(i);
    }
    std::vector<uint8_t> stack(TableSize + 1);
    TRowWriter writer(*this);

    int width = 0;
    int nextFree = 0;
    int limit = 0;
    // Data that does not begin with a clear code starts from the state a clear code sets.
    const auto clear = [&] {
        width = LZWCodeSize + 1;
        nextFree = endCode + 1;
        limit = 1 << width;
    };
    clear();

    Data.Rewind();
    uint32_t bits = 0;
    int bitCount = 0;
    // Codes are packed from the lowest bit up. At width 3 the byte 0x4C gives 4, then 1, and its
    // top two bits begin the next code. At most 19 bits are held at once, so 32 are enough.
    const auto readCode = [&] {
        while (bitCount < width) {
            bits |= static_cast<uint32_t>(Data.ReadByte()) << bitCount;
            bitCount += 8;
        }
        const int code = static_cast<int>(bits & ((1u << width) - 1));
        bits >>= width;
        bitCount -= width;
        return code;
    };
    const auto emit = [&](int code) {
        int n = 0;
        // An entry's prefix is a smaller code than the entry itself, so the walk ends at a literal
        // and fits the stack.
        while (code > endCode) {
            stack[n++] = suffix[code];
            code = prefix[code];
        }
        stack[n++] = static_cast<uint8_t>(code);
        writer.WriteReversed(stack.data(), n);
    };

    bool afterClear = true;
    int previous = 0;
    for (;;) {
        int code = readCode();
        if (code == clearCode) {
            clear();
            afterClear = true;
            continue;
        }
        // An end code right after a clear code is an image without pixels.
        if (code == endCode)
            break;
        if (afterClear) {
            // Only literals have strings at this point, so a higher code is taken as colour 0. No
            // entry is added, as there is no previous string to extend.
            if (code >= nextFree)
                code = 0;
            emit(code);
            previous = code;
            afterClear = false;
            continue;
        }
        if (code > nextFree)
            throw EGifException("Bad code");
        // Once the table is full (4096 codes), codes stay 12 bits wide and add nothing until the
        // encoder sends a clear code: a deferred clear code is valid GIF.
        const bool add = nextFree < TableSize;
        // With previous 1 and nextFree 6, code 6 stands for 1 followed by first[1], that is 1 1.
        // The entry must be complete before emit walks it.
        if (code == nextFree) {
            if (!add)
                throw EGifException("Bad code");
            // The string not yet in the table: the previous one and its own first character.
            prefix[nextFree] = static_cast<uint16_t>(previous);
            suffix[nextFree] = first[previous];
            first[nextFree] = first[previous];
            ++nextFree;
            emit(code);
        } else {
            emit(code);
            if (add) {
                prefix[nextFree] = static_cast<uint16_t>(previous);
                suffix[nextFree] = first[code];
                first[nextFree] = first[previous];
                ++nextFree;
            }
        }
        // With code size 2, entries 6 and 7 fit in 3 bits; when nextFree reaches 8, the next code
        // is read with 4.
        if (add && nextFree == limit && width < MaxCodeWidth) {
            ++width;
            limit <<= 1;
        }
        previous = code;
    }
}

uint32_t PixelHash(const TGifSubImage& Image)
{
    uint32_t h = 0x811C9DC5u;
    const TByteArray2D& pixels = *Image.Pixels;
    for (size_t r = 1; r <= pixels.Rows(); ++r) {
        const uint8_t* row = pixels.RowData(r);
        for (size_t c = 0; c < pixels.Columns(); ++c) {
            // A missing row still takes part through the multiplication, so the number of rows
            // affects the result.
            h ^= row ? row[c] : 0;
            h *= 0x01000193u;
        }
    }
    return h;
}
