/*
 * Keeps a combo box linked to one tree and one list, and passes changes on to them. A pick by the
 * user reaches Click, which notifies the linked views before the OnClick callback. The links are
 * QPointers, so a view that is destroyed simply reads as null. Window creation is put off to the
 * first show and tracked by one flag, which HandleNeeded and RecreateWnd share.
 */
#include "CustomSystemComboBox.h"

#include <QEvent>

#include "CustomSystemListView.h"
#include "CustomSystemTreeView.h"
#include "SystemControlPack.h"

TpyxCustomSystemComboBox::TpyxCustomSystemComboBox(QWidget* Parent) : QComboBox(Parent)
{
    // Qt emits activated for the user's choice only, so setting the index from code does not
    // notify the linked views.
    connect(this, qOverload<int>(&QComboBox::activated), this,
            [this](int) { SystemControlPack::Guarded([this] { Click(); }); });
    SystemControlPack::InstallDeviceHook(this);
    SetupSystemImages();
}

TpyxCustomSystemComboBox::~TpyxCustomSystemComboBox() { SystemControlPack::RemoveDeviceHook(this); }

TpyxCustomSystemTreeView* TpyxCustomSystemComboBox::TreeView() const { return FTreeView.data(); }
void TpyxCustomSystemComboBox::SetTreeView(TpyxCustomSystemTreeView* View) { FTreeView = View; }
TpyxCustomSystemListView* TpyxCustomSystemComboBox::ListView() const { return FListView.data(); }
void TpyxCustomSystemComboBox::SetListView(TpyxCustomSystemListView* View) { FListView = View; }

void TpyxCustomSystemComboBox::Reload()
{
    // A linked tree is rebuilt in place of the box; without one the box's own Rebuild runs.
    if (FTreeView)
        FTreeView->Rebuild();
    else
        Rebuild();
}

void TpyxCustomSystemComboBox::NotifyLinkedViews(bool Force)
{
    if (QPointer<TpyxCustomSystemListView> list = FListView)
        list->LinkedViewChanged(this, Force);
    // FTreeView is read after the list has been told, so a tree destroyed in the meantime is
    // skipped.
    if (QPointer<TpyxCustomSystemTreeView> tree = FTreeView)
        tree->LinkedViewChanged(this, Force);
}

void TpyxCustomSystemComboBox::SetupSystemImages()
{
    setIconSize(QSize(16, 16));
    update();
}

QWidget* TpyxCustomSystemComboBox::GetValidHandle() const { return const_cast<TpyxCustomSystemComboBox*>(this); }

void TpyxCustomSystemComboBox::ComponentInserted(TShellView* NewView)
{
    if (auto* tree = dynamic_cast<TpyxCustomSystemTreeView*>(NewView)) {
        // Only an empty link is filled, so the first tree inserted stays; the tree is then pointed
        // back at this box.
        if (!FTreeView) {
            FTreeView = tree;
            tree->SetComboBox(this);
        }
    } else if (auto* list = dynamic_cast<TpyxCustomSystemListView*>(NewView)) {
        if (!FListView) {
            FListView = list;
            list->SetComboBox(this);
        }
    }
}

bool TpyxCustomSystemComboBox::IsLinkedTo(const TShellView* View) const
{
    // The null test comes first because an unset link is null too and would otherwise compare
    // equal.
    return View && (View == static_cast<const TShellView*>(FTreeView.data()) ||
                    View == static_cast<const TShellView*>(FListView.data()));
}

void TpyxCustomSystemComboBox::HandleNeeded()
{
    if (FHandleAllocated)
        return;
    // Set before CreateWnd, so a nested HandleNeeded returns at once instead of creating twice.
    FHandleAllocated = true;
    CreateWnd();
}

void TpyxCustomSystemComboBox::RecreateWnd()
{
    if (!FHandleAllocated)
        return;
    DestroyWnd();
    // Has to be cleared, or HandleNeeded would return without creating anything.
    FHandleAllocated = false;
    HandleNeeded();
}

void TpyxCustomSystemComboBox::Click()
{
    NotifyLinkedViews(false);
    if (OnClick)
        OnClick();
}

void TpyxCustomSystemComboBox::showEvent(QShowEvent* Event)
{
    QComboBox::showEvent(Event);
    // Runs on each show, but only the first one after a reset of the flag creates the window.
    SystemControlPack::Guarded([this] { HandleNeeded(); });
}

void TpyxCustomSystemComboBox::changeEvent(QEvent* Event)
{
    QComboBox::changeEvent(Event);
    if (Event->type() == QEvent::PaletteChange || Event->type() == QEvent::StyleChange)
        SetupSystemImages();
}
