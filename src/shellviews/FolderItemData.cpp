/*
 * Counts live records in one atomic, raised by the constructor and lowered by the destructor.
 */
#include "FolderItemData.h"

#include <atomic>

#include "platform/ShellFolder.h"

namespace {
std::atomic<long> gLive{0};
}  // namespace

TFolderItemData::TFolderItemData() { ++gLive; }

TFolderItemData::~TFolderItemData() { --gLive; }

long TFolderItemData::LiveCount() { return gLive.load(); }
