#include "SystemControlPack.h"

#include <atomic>
#include <cstdio>
#include <memory>

#include "ShellView.h"
#include "FolderItemData.h"
#include "platform/Dialogs.h"
#include "platform/MountWatcher.h"
#include "platform/ShellNamespace.h"
#include "platform/qt/QtShellTypeInfo.h"

namespace {

struct TDeviceHook {
    TShellView* View = nullptr;
    std::unique_ptr<TMountWatcher> Watcher;
};

TDeviceHook& Hook()
{
    static TDeviceHook hook;
    return hook;
}

std::atomic<long> gTreeRecords{0};
std::atomic<long> gListRecords{0};

// The modules' check at the end of the process: a leftover is told, not thrown, since an exception
// during the static destruction would end the process without a word.
struct TLeftoverCheck {
    ~TLeftoverCheck()
    {
        const std::string report = SystemControlPack::LeftoverReport();
        if (!report.empty())
            std::fprintf(stderr, "orvane: %s\n", report.c_str());
    }
} gLeftoverCheck;

}  // namespace

namespace SystemControlPack {

void ShowNoFolderData() { Dialogs().MessageBox(SCouldNotGetFolderData, std::string(), MB_OK | MB_ICONHAND); }

QIcon SystemIcon(int Index)
{
    if (Index < 0)
        return QIcon();
    if (const auto* icons = dynamic_cast<const QtShellTypeInfo*>(&ShellTypeInfo()))
        return icons->Icon(Index);
    return QIcon();
}

void InstallDeviceHook(TShellView* View)
{
    TDeviceHook& hook = Hook();
    if (hook.View || !View)
        return;
    hook.View = View;
    hook.Watcher = std::make_unique<TMountWatcher>(&DeviceChanged);
    hook.Watcher->Start();
}

void RemoveDeviceHook(TShellView* View)
{
    TDeviceHook& hook = Hook();
    if (!View || hook.View != View)
        return;
    hook.View = nullptr;
    hook.Watcher.reset();
}

TShellView* DeviceHookView() { return Hook().View; }

void DeviceChanged()
{
    if (TShellView* view = Hook().View)
        Guarded([view] { view->Reload(); });
}

void CountTreeRecord(int Delta) { gTreeRecords += Delta; }
void CountListRecord(int Delta) { gListRecords += Delta; }
long TreeRecordCount() { return gTreeRecords.load(); }
long ListRecordCount() { return gListRecords.load(); }

std::string LeftoverReport()
{
    const long live = TFolderItemData::LiveCount();
    if (live <= 0 && gTreeRecords.load() <= 0 && gListRecords.load() <= 0)
        return std::string();
    return std::string(SLeakingMessage) + " (" + std::to_string(live) + " folder record(s); tree " +
           std::to_string(gTreeRecords.load()) + ", list " + std::to_string(gListRecords.load()) + ")";
}

void Guarded(const std::function<void()>& Handler)
{
    try {
        Handler();
    } catch (const std::exception& e) {
        Dialogs().MessageBox(e.what(), std::string(), MB_OK | MB_ICONHAND);
    }
}

}  // namespace SystemControlPack
