#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A GIF file's bytes, read in order. Nothing is read past the end: data that ends early raises
// the input/output error a short file gives.
class TGifStream {
public:
    explicit TGifStream(std::string_view Data) : FData(Data) {}

    uint8_t ReadByte()
    {
        if (FPos >= FData.size())
            Short();
        return static_cast<uint8_t>(FData[FPos++]);
    }
    uint16_t ReadWord()
    {
        const uint8_t low = ReadByte();
        return static_cast<uint16_t>(low | (ReadByte() << 8));
    }
    // The next Count bytes.
    std::string Read(size_t Count)
    {
        if (Count > FData.size() - FPos)
            Short();
        std::string bytes(FData.substr(FPos, Count));
        FPos += Count;
        return bytes;
    }
    size_t Size() const { return FData.size(); }

private:
    [[noreturn]] static void Short();

    std::string_view FData;
    size_t FPos = 0;
};
