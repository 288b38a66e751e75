#include "GifFile.h"

#include <algorithm>

#include "GifErrors.h"
#include "GifStream.h"
#include "platform/FileSystem.h"
#include "platform/ScreenCursor.h"
#include "platform/SysUtils.h"

namespace {

constexpr uint8_t ExtensionIntroducer = 0x21;  // "!"
constexpr uint8_t ImageSeparator = 0x2C;       // ","
constexpr uint8_t Trailer = 0x3B;              // ";"

constexpr uint8_t GraphicControlLabel = 0xF9;
constexpr uint8_t PlainTextLabel = 0x01;
constexpr uint8_t ApplicationLabel = 0xFF;
constexpr uint8_t CommentLabel = 0xFE;

// However small the file, the pixels of one image of the largest accepted size fit, all its
// images together; beyond that a file may hold this many pixels per byte, more than real pictures
// (even animations of mostly unchanging frames) compress to. A small file of many huge one-colour
// images is refused once it has cost what one such image may cost.
constexpr uint64_t PixelsPerFileByte = 64;

std::vector<std::string> ReadSubBlocks(TGifStream& Stream)
{
    std::vector<std::string> blocks;
    for (uint8_t length = Stream.ReadByte(); length != 0; length = Stream.ReadByte())
        blocks.push_back(Stream.Read(length));
    return blocks;
}

}  // namespace

TGifFile::TGifFile() : Signature("GIF87a") { SetDefaultColorTable(GlobalColorTable, 2); }

void TGifFile::LoadFromFile(const std::string& FileName)
{
    THourGlass hourGlass;
    LoadFromBytes(ReadFileBytes(FileName));
}

void TGifFile::ReservePixels(uint64_t Count)
{
    FStoredPixels += Count;
    if (FStoredPixels > FPixelBudget)
        throw EGifException("Image data too large for the file");
}

void TGifFile::LoadFromBytes(std::string_view Bytes)
{
    Images.clear();
    FStoredPixels = 0;
    FPixelBudget = std::max<uint64_t>(MaxGifImagePixels, PixelsPerFileByte * Bytes.size());
    TGifStream stream(Bytes);

    Signature = stream.Read(6);
    const std::string version = Signature.substr(3);
    if (version != "87a" && version != "89a" && version != "87A" && version != "89A")
        throw EGifException("Gif Version must be 87a or 89a");

    ScreenWidth = stream.ReadWord();
    ScreenHeight = stream.ReadWord();
    PackedFields = stream.ReadByte();
    BackgroundColorIndex = stream.ReadByte();
    PixelAspectRatio = stream.ReadByte();
    HasGlobalColorTable = (PackedFields & 0x80) != 0;
    BitsPerPixel = static_cast<uint8_t>((PackedFields & 7) + 1);
    GlobalColorTable.Count = static_cast<uint16_t>(1 << BitsPerPixel);
    if (HasGlobalColorTable) {
        for (int i = 0; i < GlobalColorTable.Count; ++i) {
            GlobalColorTable.Colors[i].Red = stream.ReadByte();
            GlobalColorTable.Colors[i].Green = stream.ReadByte();
            GlobalColorTable.Colors[i].Blue = stream.ReadByte();
        }
    }

    // Extensions belong to the image that follows them; those after the last image go with none.
    std::vector<std::unique_ptr<TExtension>> pending;
    for (uint8_t introducer = stream.ReadByte(); introducer != Trailer; introducer = stream.ReadByte()) {
        if (introducer == ExtensionIntroducer) {
            ReadExtension(stream, pending);
        } else if (introducer == ImageSeparator) {
            auto image = std::make_unique<TGifSubImage>(GlobalColorTable.Count, this);
            image->Extensions = std::move(pending);
            pending.clear();
            image->LoadFromStream(stream);
            Images.push_back(std::move(image));
        } else {
            // Nothing else may begin a block; guessing where the next one starts would decode
            // garbage.
            throw EGifException("Unrecognized block." "\r\n" "Code = $" + IntToHex(introducer, 2));
        }
    }
}

void TGifFile::ReadExtension(TGifStream& Stream, std::vector<std::unique_ptr<TExtension>>& Pending)
{
    auto extension = std::make_unique<TExtension>();
    const uint8_t label = Stream.ReadByte();
    switch (label) {
    case GraphicControlLabel:
        // Block size, four data bytes and the block terminator.
        extension->Kind = TExtensionKind::ekGraphicControl;
        extension->FixedBytes = Stream.Read(6);
        break;
    case PlainTextLabel:
        extension->Kind = TExtensionKind::ekPlainText;
        extension->FixedBytes = Stream.Read(13);
        extension->Data = ReadSubBlocks(Stream);
        break;
    case ApplicationLabel:
        extension->Kind = TExtensionKind::ekApplication;
        extension->FixedBytes = Stream.Read(12);
        extension->Data = ReadSubBlocks(Stream);
        break;
    case CommentLabel:
        extension->Kind = TExtensionKind::ekComment;
        extension->Data = ReadSubBlocks(Stream);
        break;
    default:
        throw EGifException("Unrecognized extension block." "\r\n" "Code = $" + IntToHex(label, 2));
    }
    Pending.push_back(std::move(extension));
}
