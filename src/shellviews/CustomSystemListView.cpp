/*
 * The list's counterpart to the linked combo box: it holds QPointer links to one tree and one
 * combo box, fills them as views are inserted and tells both when asked to notify. Creation again
 * waits for the first show, with a flag deciding whether HandleNeeded has work to do. A change of
 * palette or style sets up the icons again.
 */
#include "CustomSystemListView.h"

#include <QEvent>

#include "CustomSystemComboBox.h"
#include "CustomSystemTreeView.h"
#include "SystemControlPack.h"

TpyxCustomSystemListView::TpyxCustomSystemListView(QWidget* Parent) : QTreeWidget(Parent)
{
    SystemControlPack::InstallDeviceHook(this);
    SetupSystemImages();
}

TpyxCustomSystemListView::~TpyxCustomSystemListView() { SystemControlPack::RemoveDeviceHook(this); }

TpyxCustomSystemTreeView* TpyxCustomSystemListView::TreeView() const { return FTreeView.data(); }
void TpyxCustomSystemListView::SetTreeView(TpyxCustomSystemTreeView* View) { FTreeView = View; }
TpyxCustomSystemComboBox* TpyxCustomSystemListView::ComboBox() const { return FComboBox.data(); }
void TpyxCustomSystemListView::SetComboBox(TpyxCustomSystemComboBox* View) { FComboBox = View; }

void TpyxCustomSystemListView::Reload()
{
    // The tree takes precedence: when one is linked, its Rebuild runs and the list's own does not.
    if (FTreeView)
        FTreeView->Rebuild();
    else
        Rebuild();
}

void TpyxCustomSystemListView::NotifyLinkedViews(bool Force)
{
    if (QPointer<TpyxCustomSystemTreeView> tree = FTreeView)
        tree->LinkedViewChanged(this, Force);
    // Read only once the tree's call has returned, so a combo box destroyed during it is passed
    // over.
    if (QPointer<TpyxCustomSystemComboBox> combo = FComboBox)
        combo->LinkedViewChanged(this, Force);
}

void TpyxCustomSystemListView::SetupSystemImages()
{
    setIconSize(QSize(16, 16));
    // A scroll area paints its items on the viewport, so that is the widget to repaint.
    viewport()->update();
}

QWidget* TpyxCustomSystemListView::GetValidHandle() const { return const_cast<TpyxCustomSystemListView*>(this); }

void TpyxCustomSystemListView::ComponentInserted(TShellView* NewView)
{
    if (auto* tree = dynamic_cast<TpyxCustomSystemTreeView*>(NewView)) {
        if (!FTreeView) {
            FTreeView = tree;
            tree->SetListView(this);
        }
    } else if (auto* combo = dynamic_cast<TpyxCustomSystemComboBox*>(NewView)) {
        if (!FComboBox) {
            // Both directions are set together, this link and the combo box's link back; a second
            // combo box changes neither.
            FComboBox = combo;
            combo->SetListView(this);
        }
    }
}

bool TpyxCustomSystemListView::IsLinkedTo(const TShellView* View) const
{
    // Without the null test, a null View would match a link that is not set.
    return View && (View == static_cast<const TShellView*>(FTreeView.data()) ||
                    View == static_cast<const TShellView*>(FComboBox.data()));
}

void TpyxCustomSystemListView::HandleNeeded()
{
    if (FHandleAllocated)
        return;
    // The flag goes up first, so a call back into HandleNeeded from CreateWnd ends there.
    FHandleAllocated = true;
    CreateWnd();
}

void TpyxCustomSystemListView::RecreateWnd()
{
    // Nothing has been created yet, so there is nothing to redo; the first show will do it.
    if (!FHandleAllocated)
        return;
    DestroyWnd();
    // Lowered between the two steps so that HandleNeeded creates the window anew.
    FHandleAllocated = false;
    HandleNeeded();
}

void TpyxCustomSystemListView::showEvent(QShowEvent* Event)
{
    QTreeWidget::showEvent(Event);
    SystemControlPack::Guarded([this] { HandleNeeded(); });
}

void TpyxCustomSystemListView::changeEvent(QEvent* Event)
{
    QTreeWidget::changeEvent(Event);
    // Other change events, such as one for the font, leave the icons alone.
    if (Event->type() == QEvent::PaletteChange || Event->type() == QEvent::StyleChange)
        SetupSystemImages();
}
