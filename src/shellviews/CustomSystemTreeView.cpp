/*
 * Holds the tree's links to a list and a combo box and decides when they hear of a new selection.
 * Change calls OnChange at once, then either notifies the linked views directly or starts FTimer,
 * whose timeout reaches them through DelayedChange. The first showEvent runs HandleNeeded and with
 * it CreateWnd; RecreateWnd repeats that step after DestroyWnd. The links are QPointers, so a
 * destroyed view reads as null.
 */
#include "CustomSystemTreeView.h"

#include <QEvent>

#include "CustomSystemComboBox.h"
#include "CustomSystemListView.h"
#include "SystemControlPack.h"

TpyxCustomSystemTreeView::TpyxCustomSystemTreeView(QWidget* Parent) : QTreeWidget(Parent)
{
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, [this] { SystemControlPack::Guarded([this] { DelayedChange(); }); });
    SystemControlPack::InstallDeviceHook(this);
    SetupSystemImages();
}

TpyxCustomSystemTreeView::~TpyxCustomSystemTreeView()
{
    SystemControlPack::RemoveDeviceHook(this);
    FTimer.stop();
}

TpyxCustomSystemListView* TpyxCustomSystemTreeView::ListView() const { return FListView.data(); }
void TpyxCustomSystemTreeView::SetListView(TpyxCustomSystemListView* View) { FListView = View; }
TpyxCustomSystemComboBox* TpyxCustomSystemTreeView::ComboBox() const { return FComboBox.data(); }
void TpyxCustomSystemTreeView::SetComboBox(TpyxCustomSystemComboBox* View) { FComboBox = View; }

void TpyxCustomSystemTreeView::NotifyLinkedViews(bool Force)
{
    // Through guarded pointers: a linked view may go while an earlier one shows the folder.
    if (QPointer<TpyxCustomSystemListView> list = FListView)
        list->LinkedViewChanged(this, Force);
    if (QPointer<TpyxCustomSystemComboBox> combo = FComboBox)
        combo->LinkedViewChanged(this, Force);
}

void TpyxCustomSystemTreeView::SetupSystemImages()
{
    // The icons come from the system list by index whenever an item is drawn; a new list only
    // needs a repaint.
    setIconSize(QSize(16, 16));
    viewport()->update();
}

QWidget* TpyxCustomSystemTreeView::GetValidHandle() const { return const_cast<TpyxCustomSystemTreeView*>(this); }

void TpyxCustomSystemTreeView::ComponentInserted(TShellView* NewView)
{
    // Only an empty link is filled, so the first list stays linked when a second one joins. The
    // link is made in both directions because LinkedViewChanged ignores a sender the receiver is
    // not linked to.
    if (auto* list = dynamic_cast<TpyxCustomSystemListView*>(NewView)) {
        if (!FListView) {
            FListView = list;
            list->SetTreeView(this);
        }
    } else if (auto* combo = dynamic_cast<TpyxCustomSystemComboBox*>(NewView)) {
        if (!FComboBox) {
            FComboBox = combo;
            combo->SetTreeView(this);
        }
    }
}

bool TpyxCustomSystemTreeView::IsLinkedTo(const TShellView* View) const
{
    // The null test comes first: an empty link is null too and would otherwise match a null View.
    return View && (View == static_cast<const TShellView*>(FListView.data()) ||
                    View == static_cast<const TShellView*>(FComboBox.data()));
}

void TpyxCustomSystemTreeView::HandleNeeded()
{
    if (FHandleAllocated)
        return;
    // Set before CreateWnd, so that a nested HandleNeeded returns instead of creating twice.
    FHandleAllocated = true;
    CreateWnd();
}

void TpyxCustomSystemTreeView::RecreateWnd()
{
    if (!FHandleAllocated)
        return;
    DestroyWnd();
    FHandleAllocated = false;
    HandleNeeded();
}

void TpyxCustomSystemTreeView::DelayedChange()
{
    FTimer.stop();
    NotifyLinkedViews(false);
}

void TpyxCustomSystemTreeView::Change(QTreeWidgetItem* Node)
{
    if (OnChange)
        OnChange(Node);
    // Each start restarts the single-shot timer: with a delay of 500, later changes at 0, 200 and
    // 400 ms give one notification at about 900 ms.
    if (FReadDelay > 0 && !FFirstChange) {
        FTimer.start(FReadDelay);
        return;
    }
    FFirstChange = false;
    NotifyLinkedViews(false);
}

void TpyxCustomSystemTreeView::showEvent(QShowEvent* Event)
{
    QTreeWidget::showEvent(Event);
    SystemControlPack::Guarded([this] { HandleNeeded(); });
}

void TpyxCustomSystemTreeView::changeEvent(QEvent* Event)
{
    QTreeWidget::changeEvent(Event);
    // The desktop's colours changed: the icons may have followed them.
    if (Event->type() == QEvent::PaletteChange || Event->type() == QEvent::StyleChange)
        SetupSystemImages();
}
