/*
 * Queues data blocks and reads them as one stream of bytes; ReadByte comes here whenever the
 * current block is used up.
 */
#include "ByteBuffer.h"

#include "platform/StringList.h"

void TByteBuffer::AddBlock(std::string Block)
{
    FTotal += static_cast<uint32_t>(Block.size());
    FBlocks.push_back(std::move(Block));
}

void TByteBuffer::Rewind()
{
    FBlock = 0;
    FPos = 0;
    // Size 0 sends the next ReadByte to ReadFromNextBlock.
    FCurrentSize = 0;
    FStarted = false;
}

uint8_t TByteBuffer::ReadFromNextBlock()
{
    // An empty block holds nothing to read; the next one is tried.
    do {
        // The first read must stay on block 0 instead of stepping past it.
        if (FStarted)
            ++FBlock;
        FStarted = true;
        if (FBlock >= FBlocks.size())
            throw EStringListError("List index out of bounds (" + std::to_string(FBlock) + ")");
        FPos = 0;
        FCurrentSize = FBlocks[FBlock].size();
    } while (FCurrentSize == 0);
    return static_cast<uint8_t>(FBlocks[FBlock][FPos++]);
}
