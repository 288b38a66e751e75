#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ByteArray2D.h"
#include "ByteBuffer.h"
#include "ColorTable.h"
#include "Extension.h"

class TGifFile;
class TGifStream;

// One image of a GIF file: its descriptor, colour table, compressed data and decoded pixels (one
// colour index per byte).
class TGifSubImage {
public:
    // ColorCount is the colour count of the table the image starts with: 2, 4, 8, 16, 32, 64, 128
    // or 256; anything else raises EGifException. Owner, when given, limits the pixels stored for
    // the whole file.
    TGifSubImage(int ColorCount, TGifFile* Owner);

    // Reads the image descriptor, the local colour table and the data sub-blocks that follow the
    // image separator, and decodes the pixels.
    void LoadFromStream(TGifStream& Stream);
    // Decodes Data into Pixels.
    void DecodeLZW();
    // The packed byte of the descriptor as the Boolean fields and BitsPerPixel give it.
    uint8_t PackedFieldsFromFlags() const;

    TGifFile* Owner;
    uint8_t LZWCodeSize = 2;
    TByteBuffer Data;
    uint16_t ImageLeft = 0;
    uint16_t ImageTop = 0;
    uint16_t ImageWidth = 0;
    uint16_t ImageHeight = 0;
    uint8_t PackedFields = 0;
    bool Interlaced = false;
    bool HasLocalColorTable = false;
    std::vector<std::unique_ptr<TExtension>> Extensions;
    uint8_t BitsPerPixel = 1;
    std::unique_ptr<TByteArray2D> Pixels;
    TColorTable LocalColorTable;

private:
    void CreatePixels();
};

// An image larger than this many pixels is refused.
inline constexpr uint64_t MaxGifImagePixels = uint64_t{1} << 28;

// A fingerprint of an image's decoded pixels (FNV-1a in row order, a row the data never filled
// counting as zeros), so two decodings can be compared without keeping the pictures.
uint32_t PixelHash(const TGifSubImage& Image);
