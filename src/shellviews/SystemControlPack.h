#pragma once

#include <QIcon>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Exception.h"

class QWidget;
class TShellView;

// What the three shell views share beyond their protocol (ShellView.h): the right-click choice,
// the messages, the one device-change hook of the process and the system icon list.

// Whether a right click shows the shell's context menu, the view's own popup menu, or both.
enum TPopupMenuMethod { pmmNone, pmmContext, pmmUser, pmmContextUser };

inline constexpr const char* SLeakingMessage = "Memory Leak Detected.  Not all folder data was freed.";
inline constexpr const char* SCouldNotGetFolderData = "Could not get folder data.";

class ELeaking : public Exception {
public:
    ELeaking() : Exception(SLeakingMessage) {}
};

class ENoFolderData : public Exception {
public:
    ENoFolderData() : Exception(SCouldNotGetFolderData) {}
};

namespace SystemControlPack {

// The error box for a node or item that lacks its record.
void ShowNoFolderData();

// The icon of the system icon list at Index; a null icon when the window backend gives no icons.
// Overlay 1 draws the link arrow over it (the overlay of a symbolic link); 0 none.
QIcon SystemIcon(int Index, int Overlay = 0);

// Device changes. The first view to be created installs the one hook of the process and is the
// only view that hears of a mount or an unmount; when it goes, the next view created installs it
// again.
void InstallDeviceHook(TShellView* View);
void RemoveDeviceHook(TShellView* View);
TShellView* DeviceHookView();
// What the hook does on a mount or unmount: the hooking view reloads. MountPoints are the mount
// points that came or went; they are kept for the views that want to know whether what they show
// was among them.
void DeviceChanged(const std::vector<std::string>& MountPoints = {});
// Mount changes are numbered from 1; 0 means none yet.
std::uint64_t MountChangeNumber();
// The mount points of the changes after change number Since; nothing when they are no longer
// known (too many came since).
std::optional<std::vector<std::string>> MountPointsChangedSince(std::uint64_t Since);

// Records still alive, by the module that made them; checked when the process ends. A leftover is
// reported on the error output, never thrown: there is nobody left to catch it then.
void CountTreeRecord(int Delta);
void CountListRecord(int Delta);
long TreeRecordCount();
long ListRecordCount();
// The leftovers as the end of the process reports them; empty when there are none.
std::string LeftoverReport();

// Runs a handler at the event boundary: an exception it raises is shown in a message box, the
// way the main loop shows one, and goes no further.
void Guarded(const std::function<void()>& Handler);

}  // namespace SystemControlPack
