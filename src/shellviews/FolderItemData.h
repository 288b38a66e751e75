#pragma once

#include <cstdint>
#include <memory>

#include "platform/PidlHelp.h"

class TShellFolder;

// The record every tree node and list item carries: where the item lives in the namespace and
// what it is. The record owns its two lists, so deleting the node or item that holds it releases
// everything at once.
class TFolderItemData {
public:
    TFolderItemData();
    ~TFolderItemData();
    TFolderItemData(const TFolderItemData&) = delete;
    TFolderItemData& operator=(const TFolderItemData&) = delete;

    std::uint64_t GetSize() const { return (std::uint64_t(SizeHigh) << 32) | SizeLow; }
    bool HasAttribute(std::uint32_t Mask) const { return (Attributes & Mask) != 0; }

    // Records alive in the whole process: 0 once every view has released its items.
    static long LiveCount();

    bool ChildrenRead = false;                 // the tree has enumerated the node's children
    std::shared_ptr<TShellFolder> ParentFolder;  // the folder the item was enumerated from
    std::uint32_t Attributes = 0;              // as asked with SFGAO_VIEWMASK
    std::uint32_t SizeHigh = 0;
    std::uint32_t SizeLow = 0;
    TPidlPtr RelativePidl;                     // one item, relative to ParentFolder
    TPidlPtr AbsolutePidl;
};
