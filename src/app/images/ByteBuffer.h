#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The data sub-blocks of one image, kept as they were read and read back byte by byte.
class TByteBuffer {
public:
    void AddBlock(std::string Block);
    // Back to the first byte of the first block.
    void Rewind();
    // The next byte, moving on to the next block at the end of one. Raises EStringListError
    // "List index out of bounds (N)" past the last block.
    uint8_t ReadByte()
    {
        if (FPos < FCurrentSize)
            return static_cast<uint8_t>(FBlocks[FBlock][FPos++]);
        return ReadFromNextBlock();
    }

    uint32_t TotalBytes() const { return FTotal; }
    int BlockCount() const { return static_cast<int>(FBlocks.size()); }
    const std::string& Block(int Index) const { return FBlocks[static_cast<size_t>(Index)]; }

private:
    uint8_t ReadFromNextBlock();

    uint32_t FTotal = 0;
    std::vector<std::string> FBlocks;
    // The block being read (0-based here) and the position in it; no block before the first read.
    size_t FBlock = 0;
    size_t FPos = 0;
    size_t FCurrentSize = 0;
    bool FStarted = false;
};
