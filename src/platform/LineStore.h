#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

// The lines of a string list, kept so that a list of millions of lines costs little more than its
// text. Neighbouring lines share one text buffer per block of lines: a line costs its bytes and an
// 8-byte entry, never an allocation of its own. Objects take 4 bytes a line while a block's fit in
// 32 bits (an editor's highlighter states do), 8 once one does not, and nothing while a block has
// none. A change rewrites only the block it falls in (inserting or deleting a line moves the
// entries of that block, not of the whole list), and the list grows by new blocks without copying
// the full ones.
//
// A view of a line's text stays valid until the next change of the store. The text given to a
// change may itself be a view of the store's lines: it is read before any buffer it may lie in is
// released.
class TLineStore {
public:
    static constexpr size_t DefaultBlockBytes = 64 * 1024;
    static constexpr int DefaultBlockLines = 2048;

    // The block limits: small ones are for the tests, which need blocks to split and merge.
    explicit TLineStore(size_t BlockBytes = DefaultBlockBytes, int BlockLines = DefaultBlockLines);
    TLineStore(const TLineStore& Other);
    TLineStore& operator=(const TLineStore& Other);
    TLineStore(TLineStore&& Other) noexcept;
    TLineStore& operator=(TLineStore&& Other) noexcept;
    ~TLineStore();

    int Count() const { return FStarts.back(); }

    // Every index below is 0 <= Index < Count (Insert: <= Count); the caller checks.
    std::string_view Text(int Index) const
    {
        const TPlace p = Locate(Index);
        const TBlock& b = FBlocks[p.Block];
        const TEntry& e = b.Entries[p.Line];
        return {b.Text.get() + e.Offset, e.Length};
    }
    void* Object(int Index) const
    {
        const TPlace p = Locate(Index);
        return FBlocks[p.Block].ObjectAt(p.Line);
    }
    void SetObject(int Index, void* AObject)
    {
        const TPlace p = Locate(Index);
        FBlocks[p.Block].SetObjectAt(p.Line, AObject);
    }
    void Insert(int Index, std::string_view S, void* AObject);
    void Append(std::string_view S, void* AObject)
    {
        // The way a load fills the store: behind the last line, in the room its block has.
        if (!FBlocks.empty()) {
            TBlock& last = FBlocks.back();
            if (last.Used + S.size() <= last.Capacity && last.Live() + S.size() <= FBlockBytes &&
                last.Entries.size() < static_cast<size_t>(FBlockLines)) {
                uint32_t offset = 0;
                if (!S.empty()) {
                    offset = static_cast<uint32_t>(last.Used);
                    std::memcpy(last.Text.get() + last.Used, S.data(), S.size());
                    last.Used += S.size();
                }
                last.Entries.push_back({offset, static_cast<uint32_t>(S.size())});
                if (AObject || last.HasObjects())
                    last.InsertObjectAt(last.Entries.size() - 1, AObject);
                ++FStarts.back();
                return;
            }
        }
        AppendToNewRoom(S, AObject);
    }
    void Replace(int Index, std::string_view S);
    // Replaces Count characters of the line from Pos on (both within the line) by S. Done where
    // the line stands when it shrinks, or when it ends its block's text and the buffer has room:
    // then only the part of the line behind the change moves, which for typing at the end of a
    // long line is nothing.
    void ReplaceText(int Index, size_t Pos, size_t Count, std::string_view S);
    void Erase(int Index);
    void Clear();
    // Every line's object slot back to null.
    void ClearObjects();

    // What the store holds and what it took from the heap for it, for tests and benchmarks.
    size_t TextBytes() const;
    size_t HeapBytes() const;
    int BlockCount() const { return static_cast<int>(FBlocks.size()); }
    // Checks the store's own bookkeeping; false when it is broken (for tests).
    bool Consistent() const;

private:
    struct TEntry {
        uint32_t Offset;  // of the line's text in its block's buffer
        uint32_t Length;
    };
    struct TFree {
        void operator()(char* P) const noexcept;
    };
    struct TBlock {
        std::unique_ptr<char, TFree> Text;
        size_t Capacity = 0;
        size_t Used = 0;     // bytes written from the buffer's start, including dead ones
        size_t Garbage = 0;  // bytes below Used that no line refers to any more
        std::vector<TEntry> Entries;
        // The lines' objects, one per entry in one of the two, or none at all while every object
        // of the block is null.
        std::vector<uint32_t> Narrow;
        std::vector<void*> Wide;
        size_t Live() const { return Used - Garbage; }

        bool HasObjects() const { return !Narrow.empty() || !Wide.empty(); }
        void* ObjectAt(size_t Line) const
        {
            if (!Narrow.empty())
                return reinterpret_cast<void*>(static_cast<uintptr_t>(Narrow[Line]));
            return Wide.empty() ? nullptr : Wide[Line];
        }
        void SetObjectAt(size_t Line, void* AObject);
        // The object of an entry just inserted at Line.
        void InsertObjectAt(size_t Line, void* AObject);
        void EraseObjectAt(size_t Line);
        // An object for every entry: wide ones when AWide or when the block's are wide already.
        void MakeObjects(bool AWide);
    };
    struct TPlace {
        size_t Block;
        size_t Line;
    };

    // Loops over the lines stay in one block for many lines: the block of the last look-up is
    // tried first.
    TPlace Locate(int Index) const
    {
        const size_t b = FHint.load(std::memory_order_relaxed);
        if (b < FBlocks.size() && Index >= FStarts[b] && Index < FStarts[b + 1])
            return {b, static_cast<size_t>(Index - FStarts[b])};
        return LocateAfresh(Index);
    }
    TPlace LocateAfresh(int Index) const;
    void ShiftStarts(size_t FromBlock, int Delta);
    // Writes S behind the block's text, first rewriting the block into a larger buffer when S does
    // not fit; Skip (may be null) is an entry whose old text need not be kept. Returns S's offset.
    uint32_t PlaceText(TBlock& B, std::string_view S, const TEntry* Skip);
    // Copies the live text of B into a buffer of Capacity bytes, in line order; then S (as for
    // PlaceText), whose offset it returns.
    uint32_t Rewrite(TBlock& B, size_t Capacity, std::string_view S, const TEntry* Skip);
    void NewBlockAt(size_t At, std::string_view S, void* AObject, size_t Capacity, size_t Reserve);
    void AppendToNewRoom(std::string_view S, void* AObject);
    void Split(size_t Block, size_t Line);
    // Splits a block over the limits, merges a small one into a neighbour, compacts one that holds
    // mostly dead text.
    void Normalize(size_t Block);
    void Tidy(size_t Block);
    void Shrink(TBlock& B);

    std::vector<TBlock> FBlocks;
    // FStarts[b]: the index of block b's first line; the last entry is the line count.
    std::vector<int> FStarts{0};
    // The block of the last line looked up: loops over the lines find the next one at once.
    mutable std::atomic<size_t> FHint{0};
    size_t FBlockBytes;
    int FBlockLines;
};
