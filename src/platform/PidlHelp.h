#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Item-id lists: the identifier of every object of the shell namespace (ShellNamespace.h).
//
// A list is one memory block of items. Each item is a 16-bit little-endian byte count that counts
// its own two bytes, then that many bytes less two of data; a 16-bit zero ends the list. The empty
// list (the two zero bytes) names the desktop. No list (nullptr) is distinct from the empty list.
//
// Every list made here comes from the shell allocator and belongs to the caller, who releases it
// with FreePidl (or holds it in a TPidlPtr).

using TItemIDList = std::uint8_t;
using PItemIDList = TItemIDList*;
using PCItemIDList = const TItemIDList*;

// The process's shell allocator. It counts the blocks it has handed out and not yet taken back, so
// that tests (and the program at its end) can see a list that nobody released.
class TShellAllocator {
public:
    // A zero-filled block; nullptr when the memory is not there.
    static void* Alloc(std::size_t Size);
    static void Free(void* Block);
    static long LiveCount();
    // For tests of the failure paths: the next Count allocations fail.
    static void FailNextAllocations(int Count);
};

// The display-name kinds: normal, in-folder, for parsing (the full path of a file-system item).
enum class TPidlNameKind { Normal = 0, InFolder = 1, ForParsing = 2 };

std::size_t GetPidlSize(PCItemIDList List);
PItemIDList CreatePidl(std::size_t Size);
void FreePidl(PItemIDList& List);
PItemIDList ConcatPidls(PCItemIDList First, PCItemIDList Second);
PItemIDList CopyPidl(PCItemIDList List);
bool EqualPidls(PCItemIDList A, PCItemIDList B);
// Points into List (no copy): the second item, or the terminator of a one-item list; nullptr for
// the empty list and for no list.
PCItemIDList NextPidlItem(PCItemIDList List);
PItemIDList CopyFirstPidlItem(PCItemIDList List);
PItemIDList CopyLastPidlItem(PCItemIDList List);
PItemIDList CopyParentPidl(PCItemIDList List);

class TShellFolder;
// The name of Item (a list relative to Folder); empty when the folder cannot name it.
std::string GetPidlDisplayName(const TShellFolder& Folder, PCItemIDList Item, TPidlNameKind Kind);

// Flags of an icon lookup.
enum : unsigned {
    SHGFI_SMALLICON = 0x1,
    SHGFI_OPENICON = 0x2,
    SHGFI_PIDL = 0x8,
    SHGFI_SYSICONINDEX = 0x4000,
};
// The system icon list's index for an absolute item; -1 when the item cannot be looked up.
int GetPidlIconIndex(PCItemIDList Absolute, unsigned Flags);
void GetPidlIcons(PCItemIDList Absolute, int& Normal, int& Open);

// Owns one list for its lifetime.
struct TPidlDeleter {
    void operator()(PItemIDList List) const
    {
        FreePidl(List);
    }
};
using TPidlPtr = std::unique_ptr<TItemIDList, TPidlDeleter>;

// The item data of each item, in order: the bytes that follow each count.
std::vector<std::string> PidlItemData(PCItemIDList List);
// A list made of these items' data, in order; nullptr when an item is too long for its 16-bit
// count or the allocation fails.
TPidlPtr MakePidl(const std::vector<std::string>& ItemData);
// The number of items in the list (0 for the empty list and for no list).
int PidlItemCount(PCItemIDList List);
// The list's bytes, terminator included, as a key of a look-up; empty for no list.
std::string PidlKey(PCItemIDList List);
