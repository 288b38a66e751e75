/*
 * Keeps the process-wide state the shell views share: one mount watcher tied to a single view, a
 * numbered history of changed mount points, counters of live records, and icons with a link arrow.
 * The watcher reports to DeviceChanged, which records the change first and then reloads the
 * hooking view through Guarded, so a failing reload ends in a message box. A view that heard
 * nothing can still compare change numbers through MountPointsChangedSince. During static
 * destruction gLeftoverCheck prints leftover counts to stderr.
 */
#include "SystemControlPack.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <atomic>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "ShellView.h"
#include "FolderItemData.h"
#include "platform/Dialogs.h"
#include "platform/MountWatcher.h"
#include "platform/ShellNamespace.h"
#include "platform/qt/QtShellTypeInfo.h"

namespace {

struct TDeviceHook {
    // Borrowed, not owned: the view has to call RemoveDeviceHook before it dies, or DeviceChanged
    // would call Reload on a dead object.
    TShellView* View = nullptr;
    std::unique_ptr<TMountWatcher> Watcher;
};

TDeviceHook& Hook()
{
    static TDeviceHook hook;
    return hook;
}

// The mount points of the last mount changes, by change number; enough for any view that was
// rebuilt less than a few hundred changes ago.
struct TMountHistory {
    std::uint64_t Number = 0;
    std::uint64_t Forgotten = 0;  // the last change of which a mount point was dropped
    // Points are appended in change order, so the numbers never fall from front to back and the
    // last one dropped is the highest one forgotten.
    std::deque<std::pair<std::uint64_t, std::string>> Points;
    static constexpr std::size_t Kept = 512;
};

TMountHistory& MountHistory()
{
    static TMountHistory history;
    return history;
}

// The arrow of a link, drawn over the bottom left corner of an icon, as the desktops draw it.
QPixmap LinkOverlay(int Size)
{
    QPixmap overlay(Size, Size);
    overlay.fill(Qt::transparent);
    QPainter p(&overlay);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = Size;
    const QRectF box(0.5, s * 0.5, s * 0.5 - 1, s * 0.5 - 1);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(box);
    QPainterPath arrow;
    // The arrow is laid out in eighths of the box. At size 48 the box is 23 wide, u is 2.875 and
    // the pen 3.45; at size 16, u is 0.875 and the pen is held at 1.2 so the line stays visible.
    const qreal u = box.width() / 8;
    arrow.moveTo(box.left() + 2 * u, box.bottom() - 1.5 * u);
    arrow.quadTo(box.left() + 2 * u, box.top() + 3 * u, box.left() + 5.5 * u, box.top() + 3 * u);
    p.setPen(QPen(QColor(20, 70, 180), qMax<qreal>(1.2, u * 1.2)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    QPainterPath head;
    head.moveTo(box.left() + 4.5 * u, box.top() + 1.2 * u);
    head.lineTo(box.left() + 7.2 * u, box.top() + 3 * u);
    head.lineTo(box.left() + 4.5 * u, box.top() + 4.8 * u);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 70, 180));
    p.drawPath(head);
    return overlay;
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

QIcon SystemIcon(int Index, int Overlay)
{
    if (Index < 0)
        return QIcon();
    const auto* icons = dynamic_cast<const QtShellTypeInfo*>(&ShellTypeInfo());
    if (!icons)
        return QIcon();
    if (Overlay != 1)
        return icons->Icon(Index);
    // One icon per base icon, made when it is first drawn.
    static std::map<qint64, QIcon> linked;
    const QIcon base = icons->Icon(Index);
    // Copies of one QIcon share their cache key, so each base icon gets a single entry here and
    // the drawing below runs once for it.
    QIcon& icon = linked[base.cacheKey()];
    if (icon.isNull()) {
        for (const int size : {16, 24, 32, 48}) {
            QPixmap pixmap = base.pixmap(size, size);
            // A base icon without a picture still gets the arrow, on a transparent square.
            if (pixmap.isNull()) {
                pixmap = QPixmap(size, size);
                pixmap.fill(Qt::transparent);
            }
            pixmap.setDevicePixelRatio(1);
            QPainter p(&pixmap);
            p.drawPixmap(0, 0, LinkOverlay(size));
            // Painting has to end before the pixmap is copied into the icon.
            p.end();
            icon.addPixmap(pixmap);
        }
    }
    return icon;
}

void InstallDeviceHook(TShellView* View)
{
    TDeviceHook& hook = Hook();
    // An installed hook stays with its view; calls from other views change nothing until that view
    // removes it.
    if (hook.View || !View)
        return;
    // Set before the watcher starts, so that the first notice already finds a view to reload.
    hook.View = View;
    hook.Watcher = std::make_unique<TMountWatcher>([](const std::vector<std::string>& Points) { DeviceChanged(Points); });
    hook.Watcher->Start();
}

void RemoveDeviceHook(TShellView* View)
{
    TDeviceHook& hook = Hook();
    if (!View || hook.View != View)
        return;
    // With the view cleared first, a notice arriving while the watcher shuts down is recorded but
    // reloads nothing.
    hook.View = nullptr;
    hook.Watcher.reset();
}

TShellView* DeviceHookView() { return Hook().View; }

void DeviceChanged(const std::vector<std::string>& MountPoints)
{
    TMountHistory& history = MountHistory();
    // A change without mount points is counted too; it then adds nothing to the lists handed out.
    ++history.Number;
    for (const std::string& point : MountPoints)
        history.Points.emplace_back(history.Number, point);
    while (history.Points.size() > TMountHistory::Kept) {
        history.Forgotten = history.Points.front().first;
        history.Points.pop_front();
    }
    if (TShellView* view = Hook().View)
        Guarded([view] { view->Reload(); });
}

std::uint64_t MountChangeNumber() { return MountHistory().Number; }

std::optional<std::vector<std::string>> MountPointsChangedSince(std::uint64_t Since)
{
    const TMountHistory& history = MountHistory();
    if (Since >= history.Number)
        return std::vector<std::string>{};
    // If change 3 was the last to lose a point, Since 2 can no longer be answered in full, while
    // Since 3 can, because it asks only for change 4 onwards.
    if (history.Forgotten > Since)
        return std::nullopt;
    std::vector<std::string> points;
    for (const auto& [number, point] : history.Points)
        if (number > Since)
            points.push_back(point);
    return points;
}

void CountTreeRecord(int Delta) { gTreeRecords += Delta; }
void CountListRecord(int Delta) { gListRecords += Delta; }
long TreeRecordCount() { return gTreeRecords.load(); }
long ListRecordCount() { return gListRecords.load(); }

std::string LeftoverReport()
{
    const long live = TFolderItemData::LiveCount();
    // One positive count is enough for a report, which then gives all three.
    if (live <= 0 && gTreeRecords.load() <= 0 && gListRecords.load() <= 0)
        return std::string();
    return std::string(SLeakingMessage) + " (" + std::to_string(live) + " folder record(s); tree " +
           std::to_string(gTreeRecords.load()) + ", list " + std::to_string(gListRecords.load()) + ")";
}

void Guarded(const std::function<void()>& Handler)
{
    // Only exceptions derived from std::exception stop here. The handler runs at once, so it may
    // capture locals by reference.
    try {
        Handler();
    } catch (const std::exception& e) {
        Dialogs().MessageBox(e.what(), std::string(), MB_OK | MB_ICONHAND);
    }
}

}  // namespace SystemControlPack
