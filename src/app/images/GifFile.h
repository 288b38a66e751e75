#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ColorTable.h"
#include "GifSubImage.h"

// A GIF file (87a or 89a) read whole: the logical screen, the global colour table and every image
// with its extensions and decoded pixels.
class TGifFile {
public:
    TGifFile();

    // Reads the file; the busy cursor shows meanwhile. Raises EGifException for what the reader
    // does not accept, EInOutError when the file cannot be read or ends early, EIndexOutOfBounds
    // for more pixel data than an image holds. A failed load leaves the object to be discarded.
    void LoadFromFile(const std::string& FileName);
    // The same on the file's bytes.
    void LoadFromBytes(std::string_view Bytes);

    // Called by an image for every row it stores: the pixels a file may hold are tied to its size
    // (a picture of a few kilobytes cannot expand to gigabytes), beyond the size of any single
    // image. Raises EGifException past that.
    void ReservePixels(uint64_t Count);

    std::string Signature;
    uint16_t ScreenWidth = 0;
    uint16_t ScreenHeight = 0;
    uint8_t PackedFields = 0;
    uint8_t BackgroundColorIndex = 0;
    uint8_t PixelAspectRatio = 0;
    bool HasGlobalColorTable = true;
    TColorTable GlobalColorTable;
    uint8_t BitsPerPixel = 1;
    std::vector<std::unique_ptr<TGifSubImage>> Images;

private:
    void ReadExtension(TGifStream& Stream, std::vector<std::unique_ptr<TExtension>>& Pending);

    uint64_t FPixelBudget = 0;
    uint64_t FStoredPixels = 0;
};
