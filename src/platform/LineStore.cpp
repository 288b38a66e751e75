#include "LineStore.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "StringList.h"

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

char* Allocate(size_t Size)
{
    void* p = std::malloc(Size > 0 ? Size : 1);
    if (!p)
        throw std::bad_alloc();
    return static_cast<char*>(p);
}

// Lines are indexed and measured with int everywhere above the store.
void CheckLength(size_t Size)
{
    if (Size > static_cast<size_t>(INT_MAX))
        throw EStringListError("Line too long");
}

// Faults in the whole pages of a new block that a load is about to fill, in one call: the copies
// would otherwise stop at each page for a fault of its own, some 2,500 of them for 10 MB of text.
// Pages already in place (memory the heap had before) are left as they are; a kernel that does
// not know the call leaves the faults to the copies.
void Prefault([[maybe_unused]] char* P, [[maybe_unused]] size_t Size)
{
#if defined(MADV_POPULATE_WRITE)
    static const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0)
        return;
    const auto page = static_cast<uintptr_t>(pageSize);
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(P) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(P) + Size) & ~(page - 1);
    if (end > begin)
        (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

// Spare room given to a block that is rewritten because it grew, so that the next changes fit.
size_t WithRoom(size_t Live) { return Live + std::max<size_t>(Live / 2, 256); }

}  // namespace

void TLineStore::TFree::operator()(char* P) const noexcept { std::free(P); }

void TLineStore::TBlock::SetObjectAt(size_t Line, void* AObject)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(AObject);
    if (!Wide.empty()) {
        Wide[Line] = AObject;
        return;
    }
    if (value > UINT32_MAX) {
        MakeObjects(true);
        Wide[Line] = AObject;
        return;
    }
    if (Narrow.empty()) {
        if (value == 0)
            return;
        Narrow.assign(Entries.size(), 0);
    }
    Narrow[Line] = static_cast<uint32_t>(value);
}

void TLineStore::TBlock::InsertObjectAt(size_t Line, void* AObject)
{
    if (!AObject && !HasObjects())
        return;
    if (!Wide.empty()) {
        Wide.insert(Wide.begin() + static_cast<ptrdiff_t>(Line), AObject);
        return;
    }
    // Null objects for the other entries, the new one's included, when the block had none.
    if (Narrow.empty())
        Narrow.assign(Entries.size(), 0);
    else
        Narrow.insert(Narrow.begin() + static_cast<ptrdiff_t>(Line), 0);
    SetObjectAt(Line, AObject);
}

void TLineStore::TBlock::EraseObjectAt(size_t Line)
{
    if (!Narrow.empty())
        Narrow.erase(Narrow.begin() + static_cast<ptrdiff_t>(Line));
    else if (!Wide.empty())
        Wide.erase(Wide.begin() + static_cast<ptrdiff_t>(Line));
}

void TLineStore::TBlock::MakeObjects(bool AWide)
{
    const size_t n = Entries.size();
    if (!Wide.empty())
        return;
    if (!AWide) {
        if (Narrow.empty())
            Narrow.assign(n, 0);
        return;
    }
    std::vector<void*> wide;
    wide.reserve(n);
    if (Narrow.empty())
        wide.assign(n, nullptr);
    else
        for (const uint32_t value : Narrow)
            wide.push_back(reinterpret_cast<void*>(static_cast<uintptr_t>(value)));
    Wide.swap(wide);
    std::vector<uint32_t>().swap(Narrow);
}

TLineStore::TLineStore(size_t BlockBytes, int BlockLines)
    : FBlockBytes(std::max<size_t>(BlockBytes, 2)), FBlockLines(std::max(BlockLines, 2))
{
}

TLineStore::TLineStore(const TLineStore& Other)
    : FStarts(Other.FStarts), FBlockBytes(Other.FBlockBytes), FBlockLines(Other.FBlockLines)
{
    FBlocks.reserve(Other.FBlocks.size());
    for (const TBlock& from : Other.FBlocks) {
        TBlock& to = FBlocks.emplace_back();
        to.Capacity = from.Live();
        to.Text.reset(Allocate(to.Capacity));
        to.Entries = from.Entries;
        to.Narrow = from.Narrow;
        to.Wide = from.Wide;
        size_t at = 0;
        for (TEntry& e : to.Entries) {
            if (e.Length == 0)
                continue;
            std::memcpy(to.Text.get() + at, from.Text.get() + e.Offset, e.Length);
            e.Offset = static_cast<uint32_t>(at);
            at += e.Length;
        }
        to.Used = at;
    }
}

TLineStore& TLineStore::operator=(const TLineStore& Other)
{
    if (this != &Other) {
        TLineStore copy(Other);
        *this = std::move(copy);
    }
    return *this;
}

TLineStore::TLineStore(TLineStore&& Other) noexcept
    : FBlockBytes(Other.FBlockBytes), FBlockLines(Other.FBlockLines)
{
    FBlocks.swap(Other.FBlocks);
    FStarts.swap(Other.FStarts);
    Other.FHint.store(0, std::memory_order_relaxed);
}

TLineStore& TLineStore::operator=(TLineStore&& Other) noexcept
{
    if (this != &Other) {
        FBlocks.swap(Other.FBlocks);
        FStarts.swap(Other.FStarts);
        std::swap(FBlockBytes, Other.FBlockBytes);
        std::swap(FBlockLines, Other.FBlockLines);
        Other.Clear();
        FHint.store(0, std::memory_order_relaxed);
    }
    return *this;
}

TLineStore::~TLineStore() = default;

TLineStore::TPlace TLineStore::LocateAfresh(int Index) const
{
    const size_t n = FBlocks.size();
    size_t b = FHint.load(std::memory_order_relaxed);
    if (b + 1 < n && Index >= FStarts[b + 1] && Index < FStarts[b + 2])
        ++b;
    else
        b = static_cast<size_t>(std::upper_bound(FStarts.begin(), FStarts.begin() + static_cast<ptrdiff_t>(n), Index) -
                                FStarts.begin()) -
            1;
    FHint.store(b, std::memory_order_relaxed);
    return {b, static_cast<size_t>(Index - FStarts[b])};
}

void TLineStore::ShiftStarts(size_t FromBlock, int Delta)
{
    for (size_t b = FromBlock + 1; b < FStarts.size(); ++b)
        FStarts[b] += Delta;
}

uint32_t TLineStore::PlaceText(TBlock& B, std::string_view S, const TEntry* Skip)
{
    const size_t n = S.size();
    // An empty line points at the buffer's start and owns no bytes.
    if (n == 0 || B.Used + n <= B.Capacity) {
        if (Skip)
            B.Garbage += Skip->Length;
        if (n == 0)
            return 0;
        // S lies below Used when it is a line of this block: the copy cannot overlap it.
        std::memcpy(B.Text.get() + B.Used, S.data(), n);
        const size_t offset = B.Used;
        B.Used += n;
        if (offset > UINT32_MAX)
            throw EStringListError("Line too long");
        return static_cast<uint32_t>(offset);
    }
    return Rewrite(B, WithRoom(B.Live() - (Skip ? Skip->Length : 0) + n), S, Skip);
}

uint32_t TLineStore::Rewrite(TBlock& B, size_t Capacity, std::string_view S, const TEntry* Skip)
{
    std::unique_ptr<char, TFree> text(Allocate(Capacity));
    size_t at = 0;
    for (TEntry& e : B.Entries) {
        if (&e == Skip || e.Length == 0)
            continue;
        std::memcpy(text.get() + at, B.Text.get() + e.Offset, e.Length);
        e.Offset = static_cast<uint32_t>(at);
        at += e.Length;
    }
    const size_t offset = S.empty() ? 0 : at;
    if (offset > UINT32_MAX)
        throw EStringListError("Line too long");
    if (!S.empty())
        std::memcpy(text.get() + at, S.data(), S.size());
    at += S.size();
    // Only now may the old buffer go: S may have been one of its lines.
    B.Text = std::move(text);
    B.Capacity = Capacity;
    B.Used = at;
    B.Garbage = 0;
    return static_cast<uint32_t>(offset);
}

void TLineStore::NewBlockAt(size_t At, std::string_view S, void* AObject, size_t Capacity, size_t Reserve)
{
    TBlock block;
    // A line longer than a block gets room behind it, so that typing in it does not move it (a
    // move of a line of many megabytes costs more than the whole key otherwise).
    block.Capacity = S.size() > Capacity ? S.size() + DefaultBlockBytes : Capacity;
    block.Text.reset(Allocate(block.Capacity));
    if (!S.empty())
        std::memcpy(block.Text.get(), S.data(), S.size());
    block.Used = S.size();
    block.Entries.reserve(std::max<size_t>(Reserve, 1));
    block.Entries.push_back({0, static_cast<uint32_t>(S.size())});
    block.SetObjectAt(0, AObject);
    const int start = FStarts[At];
    FStarts.insert(FStarts.begin() + static_cast<ptrdiff_t>(At), start);
    try {
        FBlocks.insert(FBlocks.begin() + static_cast<ptrdiff_t>(At), std::move(block));
    } catch (...) {
        FStarts.erase(FStarts.begin() + static_cast<ptrdiff_t>(At));
        throw;
    }
    ShiftStarts(At, 1);
}

void TLineStore::Shrink(TBlock& B)
{
    if (B.Capacity - B.Used > B.Capacity / 8) {
        // Shrinking in place keeps the filled blocks of a long load where they are.
        if (void* p = std::realloc(B.Text.get(), std::max<size_t>(B.Used, 1))) {
            (void)B.Text.release();
            B.Text.reset(static_cast<char*>(p));
            B.Capacity = std::max<size_t>(B.Used, 1);
        }
    }
    if (B.Entries.capacity() - B.Entries.size() > B.Entries.size() / 8)
        B.Entries.shrink_to_fit();
    if (B.Narrow.capacity() - B.Narrow.size() > B.Narrow.size() / 8)
        B.Narrow.shrink_to_fit();
    if (B.Wide.capacity() - B.Wide.size() > B.Wide.size() / 8)
        B.Wide.shrink_to_fit();
}

void TLineStore::AppendToNewRoom(std::string_view S, void* AObject)
{
    CheckLength(S.size());
    if (!FBlocks.empty()) {
        TBlock& last = FBlocks.back();
        if (static_cast<int>(last.Entries.size()) < FBlockLines && last.Live() + S.size() <= FBlockBytes) {
            const uint32_t offset = PlaceText(last, S, nullptr);
            last.Entries.push_back({offset, static_cast<uint32_t>(S.size())});
            last.InsertObjectAt(last.Entries.size() - 1, AObject);
            ++FStarts.back();
            return;
        }
    }
    // A full block is closed: the next one is as large as a block may be, and gets as many
    // entries as the last one held, so that a long load allocates once per block.
    const size_t reserve = FBlocks.empty() ? std::min(256, FBlockLines) : FBlocks.back().Entries.size();
    NewBlockAt(FBlocks.size(), S, AObject, FBlockBytes, reserve);
    Prefault(FBlocks.back().Text.get(), FBlocks.back().Capacity);
    if (FBlocks.size() > 1)
        Shrink(FBlocks[FBlocks.size() - 2]);
}

void TLineStore::Insert(int Index, std::string_view S, void* AObject)
{
    if (Index >= Count()) {
        Append(S, AObject);
        return;
    }
    CheckLength(S.size());
    const TPlace p = Locate(Index);
    if (S.size() > FBlockBytes / 2) {
        // A long line gets a block of its own, so that no block's text grows far past the limit.
        size_t at = p.Block;
        if (p.Line > 0) {
            Split(p.Block, p.Line);
            at = p.Block + 1;
        }
        NewBlockAt(at, S, AObject, S.size(), 1);
        if (p.Line > 0)
            Tidy(p.Block);
        return;
    }
    TBlock& b = FBlocks[p.Block];
    const uint32_t offset = PlaceText(b, S, nullptr);
    b.Entries.insert(b.Entries.begin() + static_cast<ptrdiff_t>(p.Line), TEntry{offset, static_cast<uint32_t>(S.size())});
    b.InsertObjectAt(p.Line, AObject);
    ShiftStarts(p.Block, 1);
    Normalize(p.Block);
}

void TLineStore::Replace(int Index, std::string_view S)
{
    CheckLength(S.size());
    const TPlace p = Locate(Index);
    size_t block = p.Block;
    TBlock* b = &FBlocks[block];
    TEntry* e = &b->Entries[p.Line];
    const size_t n = S.size();
    const bool tail = e->Length > 0 && e->Offset + e->Length == b->Used;
    if (n == 0) {
        if (tail)
            b->Used = e->Offset;
        else
            b->Garbage += e->Length;
        *e = {0, 0};
    } else if (e->Length > 0 && (n <= e->Length || (tail && e->Offset + n <= b->Capacity))) {
        // In place: the text shrinks where it stands, or grows at the end of the buffer.
        std::memmove(b->Text.get() + e->Offset, S.data(), n);
        if (tail)
            b->Used = e->Offset + n;
        else
            b->Garbage += e->Length - n;
        e->Length = static_cast<uint32_t>(n);
    } else {
        size_t line = p.Line;
        if (n > FBlockBytes / 2 && b->Entries.size() > 1) {
            // The line is about to become long: it goes into a block of its own first. Splitting
            // releases no buffer, so S is still readable.
            if (line + 1 < b->Entries.size())
                Split(block, line + 1);
            if (line > 0) {
                Split(block, line);
                ++block;
                line = 0;
            }
            b = &FBlocks[block];
            e = &b->Entries[line];
        }
        const uint32_t offset = PlaceText(*b, S, e);
        e->Offset = offset;
        e->Length = static_cast<uint32_t>(n);
    }
    Normalize(block);
}

void TLineStore::ReplaceText(int Index, size_t Pos, size_t Count, std::string_view S)
{
    const TPlace p = Locate(Index);
    TBlock& b = FBlocks[p.Block];
    TEntry& e = b.Entries[p.Line];
    const size_t length = e.Length;
    const size_t n = S.size();
    CheckLength(length - Count + n);
    char* const text = b.Text.get();
    const bool tail = length > 0 && e.Offset + length == b.Used;
    // S may be a view of this store: then the text it lies in must not move before it is read.
    const bool inside = text && S.data() >= text && S.data() < text + b.Capacity;
    const size_t newLength = length - Count + n;
    if (newLength > 0 && !inside && (n <= Count || (tail && b.Used + (n - Count) <= b.Capacity))) {
        char* const at = text + e.Offset + Pos;
        std::memmove(at + n, at + Count, length - Pos - Count);
        std::memcpy(at, S.data(), n);
        if (tail)
            b.Used = e.Offset + newLength;
        else
            b.Garbage += length - newLength;
        e.Length = static_cast<uint32_t>(newLength);
        Normalize(p.Block);
        return;
    }
    std::string line;
    line.reserve(length - Count + n);
    const std::string_view old(text + e.Offset, length);
    line.append(old.substr(0, Pos)).append(S).append(old.substr(Pos + Count));
    Replace(Index, line);
}

void TLineStore::Erase(int Index)
{
    const TPlace p = Locate(Index);
    TBlock& b = FBlocks[p.Block];
    const TEntry e = b.Entries[p.Line];
    if (e.Length > 0 && e.Offset + e.Length == b.Used)
        b.Used = e.Offset;
    else
        b.Garbage += e.Length;
    b.Entries.erase(b.Entries.begin() + static_cast<ptrdiff_t>(p.Line));
    b.EraseObjectAt(p.Line);
    ShiftStarts(p.Block, -1);
    Tidy(p.Block);
}

void TLineStore::Clear()
{
    FBlocks.clear();
    FStarts.assign(1, 0);
    FHint.store(0, std::memory_order_relaxed);
}

void TLineStore::ClearObjects()
{
    for (TBlock& b : FBlocks) {
        std::vector<uint32_t>().swap(b.Narrow);
        std::vector<void*>().swap(b.Wide);
    }
}

void TLineStore::Split(size_t Block, size_t Line)
{
    const TBlock& from = FBlocks[Block];
    size_t bytes = 0;
    for (size_t k = Line; k < from.Entries.size(); ++k)
        bytes += from.Entries[k].Length;
    TBlock tail;
    tail.Capacity = bytes + bytes / 4 + 64;
    tail.Text.reset(Allocate(tail.Capacity));
    tail.Entries.assign(from.Entries.begin() + static_cast<ptrdiff_t>(Line), from.Entries.end());
    if (!from.Narrow.empty())
        tail.Narrow.assign(from.Narrow.begin() + static_cast<ptrdiff_t>(Line), from.Narrow.end());
    if (!from.Wide.empty())
        tail.Wide.assign(from.Wide.begin() + static_cast<ptrdiff_t>(Line), from.Wide.end());
    size_t at = 0;
    for (TEntry& e : tail.Entries) {
        if (e.Length == 0)
            continue;
        std::memcpy(tail.Text.get() + at, from.Text.get() + e.Offset, e.Length);
        e.Offset = static_cast<uint32_t>(at);
        at += e.Length;
    }
    tail.Used = at;
    const int start = FStarts[Block] + static_cast<int>(Line);
    FStarts.insert(FStarts.begin() + static_cast<ptrdiff_t>(Block) + 1, start);
    try {
        FBlocks.insert(FBlocks.begin() + static_cast<ptrdiff_t>(Block) + 1, std::move(tail));
    } catch (...) {
        FStarts.erase(FStarts.begin() + static_cast<ptrdiff_t>(Block) + 1);
        throw;
    }
    // The head keeps its buffer (a text being placed may still be read from it); what moved out
    // is dead there until the head is compacted.
    TBlock& head = FBlocks[Block];
    head.Garbage += bytes;
    head.Entries.erase(head.Entries.begin() + static_cast<ptrdiff_t>(Line), head.Entries.end());
    if (!head.Narrow.empty())
        head.Narrow.erase(head.Narrow.begin() + static_cast<ptrdiff_t>(Line), head.Narrow.end());
    if (!head.Wide.empty())
        head.Wide.erase(head.Wide.begin() + static_cast<ptrdiff_t>(Line), head.Wide.end());
}

void TLineStore::Normalize(size_t Block)
{
    TBlock& b = FBlocks[Block];
    const size_t lines = b.Entries.size();
    if (lines > 1 && (lines > static_cast<size_t>(FBlockLines) || b.Live() > FBlockBytes)) {
        size_t at = lines / 2;
        if (b.Live() > FBlockBytes) {
            // Halves by bytes, so that a long line ends up alone after a few splits.
            size_t bytes = 0;
            at = 0;
            while (at < lines && bytes < b.Live() / 2)
                bytes += b.Entries[at++].Length;
            at = std::clamp<size_t>(at, 1, lines - 1);
        }
        Split(Block, at);
        Normalize(Block + 1);
        Normalize(Block);
        return;
    }
    Tidy(Block);
}

void TLineStore::Tidy(size_t Block)
{
    TBlock& b = FBlocks[Block];
    if (b.Entries.empty()) {
        FBlocks.erase(FBlocks.begin() + static_cast<ptrdiff_t>(Block));
        FStarts.erase(FStarts.begin() + static_cast<ptrdiff_t>(Block));
        return;
    }
    // Blocks that deletions left small are merged, so that the list does not fray into many
    // blocks of a few lines each.
    auto small = [this](const TBlock& a, const TBlock& c) {
        return a.Entries.size() + c.Entries.size() <= static_cast<size_t>(FBlockLines) / 2 &&
               a.Live() + c.Live() <= FBlockBytes / 2;
    };
    size_t first = Block;
    if (Block + 1 < FBlocks.size() && small(b, FBlocks[Block + 1])) {
        first = Block;
    } else if (Block > 0 && small(FBlocks[Block - 1], b)) {
        first = Block - 1;
    } else {
        if ((b.Garbage > b.Used / 2 && b.Garbage >= 256) || b.Capacity > 2 * b.Live() + FBlockBytes)
            Rewrite(b, b.Live() + b.Live() / 4 + 64, {}, nullptr);
        return;
    }
    TBlock& a = FBlocks[first];
    TBlock& c = FBlocks[first + 1];
    const size_t live = a.Live() + c.Live();
    std::unique_ptr<char, TFree> text(Allocate(live + live / 4 + 64));
    size_t at = 0;
    auto move = [&](TBlock& from) {
        for (TEntry& e : from.Entries) {
            if (e.Length == 0)
                continue;
            std::memcpy(text.get() + at, from.Text.get() + e.Offset, e.Length);
            e.Offset = static_cast<uint32_t>(at);
            at += e.Length;
        }
    };
    move(a);
    move(c);
    if (a.HasObjects() || c.HasObjects()) {
        // Both blocks' objects in the same form, made while the entry counts are still their own.
        const bool wide = !a.Wide.empty() || !c.Wide.empty();
        a.MakeObjects(wide);
        c.MakeObjects(wide);
        if (wide)
            a.Wide.insert(a.Wide.end(), c.Wide.begin(), c.Wide.end());
        else
            a.Narrow.insert(a.Narrow.end(), c.Narrow.begin(), c.Narrow.end());
    }
    a.Entries.insert(a.Entries.end(), c.Entries.begin(), c.Entries.end());
    a.Text = std::move(text);
    a.Capacity = live + live / 4 + 64;
    a.Used = at;
    a.Garbage = 0;
    FBlocks.erase(FBlocks.begin() + static_cast<ptrdiff_t>(first) + 1);
    FStarts.erase(FStarts.begin() + static_cast<ptrdiff_t>(first) + 1);
}

size_t TLineStore::TextBytes() const
{
    size_t bytes = 0;
    for (const TBlock& b : FBlocks)
        bytes += b.Live();
    return bytes;
}

size_t TLineStore::HeapBytes() const
{
    size_t bytes = FBlocks.capacity() * sizeof(TBlock) + FStarts.capacity() * sizeof(int);
    for (const TBlock& b : FBlocks)
        bytes += b.Capacity + b.Entries.capacity() * sizeof(TEntry) + b.Narrow.capacity() * sizeof(uint32_t) +
                 b.Wide.capacity() * sizeof(void*);
    return bytes;
}

bool TLineStore::Consistent() const
{
    if (FStarts.size() != FBlocks.size() + 1 || FStarts.front() != 0)
        return false;
    for (size_t k = 0; k < FBlocks.size(); ++k) {
        const TBlock& b = FBlocks[k];
        if (b.Entries.empty() || FStarts[k + 1] - FStarts[k] != static_cast<int>(b.Entries.size()))
            return false;
        if (b.Used > b.Capacity || b.Garbage > b.Used)
            return false;
        if ((!b.Narrow.empty() && !b.Wide.empty()) || (!b.Narrow.empty() && b.Narrow.size() != b.Entries.size()) ||
            (!b.Wide.empty() && b.Wide.size() != b.Entries.size()))
            return false;
        size_t live = 0;
        std::vector<std::pair<size_t, size_t>> spans;
        for (const TEntry& e : b.Entries) {
            if (e.Length == 0) {
                if (e.Offset != 0)
                    return false;
                continue;
            }
            if (static_cast<size_t>(e.Offset) + e.Length > b.Used)
                return false;
            live += e.Length;
            spans.emplace_back(e.Offset, e.Offset + e.Length);
        }
        if (live != b.Live())
            return false;
        std::sort(spans.begin(), spans.end());
        for (size_t i = 1; i < spans.size(); ++i)
            if (spans[i].first < spans[i - 1].second)
                return false;
    }
    return true;
}
