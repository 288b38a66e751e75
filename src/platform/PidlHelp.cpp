/*
 * Builds, copies, compares and takes apart item-id lists held in plain byte blocks. Walks step
 * from item to item by the count ItemSize reads, so they agree on where a list ends. The functions
 * that make a list measure first, take a zero-filled block through CreatePidl and copy the items
 * in, often leaving the fill to serve as the terminator. Allocation and release go through
 * TShellAllocator, whose live count feeds the report at the end of the process.
 */
#include "PidlHelp.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ShellFolder.h"
#include "ShellNamespace.h"

namespace {

std::atomic<long> gLiveBlocks{0};
std::atomic<int> gFailNext{0};

// The count of the item at P. A count of 1 cannot be a real item (it would not even hold itself),
// so it ends the walk like the terminator instead of walking one byte at a time into the next
// block.
unsigned ItemSize(PCItemIDList P)
{
    // Put together from single bytes, so P needs no alignment and the host's byte order does not
    // matter: 0x05 0x01 reads as 261.
    const unsigned cb = static_cast<unsigned>(P[0]) | (static_cast<unsigned>(P[1]) << 8);
    return cb < 2 ? 0 : cb;
}

// Keeps only the low 16 bits of Count; the caller must stay within 0xFFFF, as MakePidl checks.
void PutCount(PItemIDList P, unsigned Count)
{
    P[0] = static_cast<TItemIDList>(Count & 0xFF);
    P[1] = static_cast<TItemIDList>((Count >> 8) & 0xFF);
}

// Tells at the end of the process about lists that nobody released, instead of failing there.
struct TLeakReport {
    ~TLeakReport()
    {
        const long live = gLiveBlocks.load();
        if (live > 0)
            std::fprintf(stderr, "orvane: %ld item-id list(s) were not released\n", live);
    }
} gLeakReport;

}  // namespace

void* TShellAllocator::Alloc(std::size_t Size)
{
    int fail = gFailNext.load();
    while (fail > 0) {
        // A failed exchange reloads fail, so threads that allocate at once each use up one failure
        // and the counter never drops below 0 here.
        if (gFailNext.compare_exchange_weak(fail, fail - 1))
            return nullptr;
    }
    // calloc may return null for a size of 0, which callers would take for a failure, so at least
    // one byte is asked for.
    void* block = std::calloc(1, Size == 0 ? 1 : Size);
    if (block)
        ++gLiveBlocks;
    return block;
}

void TShellAllocator::Free(void* Block)
{
    if (!Block)
        return;
    std::free(Block);
    --gLiveBlocks;
}

long TShellAllocator::LiveCount() { return gLiveBlocks.load(); }

// Replaces what is left of an earlier request rather than adding to it; 0 ends the failures.
void TShellAllocator::FailNextAllocations(int Count) { gFailNext.store(Count); }

std::size_t GetPidlSize(PCItemIDList List)
{
    if (!List)
        return 0;
    std::size_t size = 0;
    for (PCItemIDList p = List;;) {
        const unsigned cb = ItemSize(p);
        if (cb == 0)
            break;
        size += cb;
        p += cb;
    }
    // The terminator's two bytes are counted too: items of 5 and 4 bytes give 11, the empty list
    // 2, and no list 0.
    return size + 2;
}

PItemIDList CreatePidl(std::size_t Size) { return static_cast<PItemIDList>(TShellAllocator::Alloc(Size)); }

// Clears the caller's pointer as well, so a second call with the same variable does nothing.
void FreePidl(PItemIDList& List)
{
    if (!List)
        return;
    TShellAllocator::Free(List);
    List = nullptr;
}

PItemIDList ConcatPidls(PCItemIDList First, PCItemIDList Second)
{
    // The first list goes in without its terminator. Items of 5 and 4 bytes, one in each list,
    // need 5 + 6 = 11 bytes. Two absent lists give the empty list; null comes back only when the
    // allocation fails.
    const std::size_t first = First ? GetPidlSize(First) - 2 : 0;
    const std::size_t second = Second ? GetPidlSize(Second) : 2;
    PItemIDList result = CreatePidl(first + second);
    if (!result)
        return nullptr;
    if (first)
        std::memcpy(result, First, first);
    if (Second)
        std::memcpy(result + first, Second, second);
    return result;  // with no second, the zero fill is the terminator
}

PItemIDList CopyPidl(PCItemIDList List)
{
    if (!List)
        return nullptr;
    const std::size_t size = GetPidlSize(List);
    PItemIDList result = CreatePidl(size);
    if (result)
        std::memcpy(result, List, size - 2);  // a malformed count ends the copy; the zero fill ends the list
    return result;
}

bool EqualPidls(PCItemIDList A, PCItemIDList B)
{
    if (!A || !B)
        return !A && !B;
    // Equal sizes are required first, so the comparison stays inside both blocks.
    const std::size_t size = GetPidlSize(A);
    if (size != GetPidlSize(B))
        return false;
    // Over the items only: the terminators are equal by construction, and a malformed count of 1
    // that ended a walk must not be compared as if it were the terminator.
    return std::memcmp(A, B, size - 2) == 0;
}

PCItemIDList NextPidlItem(PCItemIDList List)
{
    if (!List)
        return nullptr;
    const unsigned cb = ItemSize(List);
    return cb == 0 ? nullptr : List + cb;
}

PItemIDList CopyFirstPidlItem(PCItemIDList List)
{
    if (!List)
        return nullptr;
    // For the empty list cb is 0 and the two zero bytes allocated make another empty list.
    const unsigned cb = ItemSize(List);
    PItemIDList result = CreatePidl(cb + 2);
    if (result && cb)
        std::memcpy(result, List, cb);
    return result;
}

PItemIDList CopyLastPidlItem(PCItemIDList List)
{
    if (!List)
        return nullptr;
    // Starting at List makes the empty list yield an empty copy. Otherwise last ends on the final
    // item, which is then the first item of the list that begins there.
    PCItemIDList last = List;
    for (PCItemIDList p = List; ItemSize(p) != 0; p += ItemSize(p))
        last = p;
    return CopyFirstPidlItem(last);
}

PItemIDList CopyParentPidl(PCItemIDList List)
{
    if (!List)
        return nullptr;
    unsigned lastSize = 0;
    for (PCItemIDList p = List; ItemSize(p) != 0; p += ItemSize(p))
        lastSize = ItemSize(p);
    // Items of 5 and 4 bytes give 11 - 4 = 7: the first item and a terminator. The parent of a
    // one-item list is the empty list, and so is that of the empty list, where lastSize stays 0.
    const std::size_t size = GetPidlSize(List) - lastSize;
    PItemIDList result = CreatePidl(size);
    if (result)
        std::memcpy(result, List, size - 2);
    return result;
}

std::string GetPidlDisplayName(const TShellFolder& Folder, PCItemIDList Item, TPidlNameKind Kind)
{
    return Folder.GetDisplayNameOf(Item, Kind).value_or(std::string());
}

int GetPidlIconIndex(PCItemIDList Absolute, unsigned Flags)
{
    if (!Absolute)
        return -1;
    // SHGFI_OPENICON is the only flag that has an effect here.
    return ShellNamespace()->IconIndex(Absolute, (Flags & SHGFI_OPENICON) != 0);
}

void GetPidlIcons(PCItemIDList Absolute, int& Normal, int& Open)
{
    Normal = GetPidlIconIndex(Absolute, SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_SMALLICON);
    Open = GetPidlIconIndex(Absolute, SHGFI_SYSICONINDEX | SHGFI_PIDL | SHGFI_SMALLICON | SHGFI_OPENICON);
}

std::vector<std::string> PidlItemData(PCItemIDList List)
{
    std::vector<std::string> items;
    if (!List)
        return items;
    // The length is passed explicitly because item data may hold zero bytes. ItemSize is at least
    // 2 inside the loop, so the subtraction cannot wrap; a count of 2 gives an empty string.
    for (PCItemIDList p = List; ItemSize(p) != 0; p += ItemSize(p))
        items.emplace_back(reinterpret_cast<const char*>(p + 2), ItemSize(p) - 2);
    return items;
}

TPidlPtr MakePidl(const std::vector<std::string>& ItemData)
{
    std::size_t size = 2;
    for (const std::string& data : ItemData) {
        // The count includes its own two bytes, so an item holds at most 65533 bytes of data.
        if (data.size() > 0xFFFF - 2)
            return nullptr;
        size += data.size() + 2;
    }
    TPidlPtr list(CreatePidl(size));
    if (!list)
        return nullptr;
    // Only the items are written; the last two bytes keep their zero fill and end the list. "ab"
    // and "" take 8 bytes: counts 4 and 2 with their data, then the terminator.
    PItemIDList p = list.get();
    for (const std::string& data : ItemData) {
        PutCount(p, static_cast<unsigned>(data.size() + 2));
        if (!data.empty())
            std::memcpy(p + 2, data.data(), data.size());
        p += data.size() + 2;
    }
    return list;
}

int PidlItemCount(PCItemIDList List)
{
    int count = 0;
    if (List)
        for (PCItemIDList p = List; ItemSize(p) != 0; p += ItemSize(p))
            ++count;
    return count;
}

std::string PidlKey(PCItemIDList List)
{
    // Built with a length, since the bytes contain zeros. The empty list gives a two-byte key,
    // distinct from the empty key of no list.
    return List ? std::string(reinterpret_cast<const char*>(List), GetPidlSize(List)) : std::string();
}
