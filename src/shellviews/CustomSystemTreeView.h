#pragma once

#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <cstdint>
#include <functional>

#include "ShellView.h"

class TpyxCustomSystemListView;
class TpyxCustomSystemComboBox;

// The base of the folder tree: links to a list and a combo box, and the read delay that
// postpones telling them about a new selection, so that moving through the tree with the keys
// does not make the list read every folder passed on the way.
//
// A Qt widget always has its window; the views still keep the two moments apart. The window is
// taken to be created when the view is first shown (or when HandleNeeded asks for it), so that
// settings made before then are applied by one read, and RecreateWnd runs the destruction and the
// creation steps as a re-created window would.
class TpyxCustomSystemTreeView : public QTreeWidget, public TShellView {
    Q_OBJECT

public:
    explicit TpyxCustomSystemTreeView(QWidget* Parent = nullptr);
    ~TpyxCustomSystemTreeView() override;

    TShellViewKind ViewKind() const override { return TShellViewKind::Tree; }

    std::uint16_t ReadDelay() const { return FReadDelay; }
    void SetReadDelay(std::uint16_t Milliseconds) { FReadDelay = Milliseconds; }
    TpyxCustomSystemListView* ListView() const;
    void SetListView(TpyxCustomSystemListView* View);
    TpyxCustomSystemComboBox* ComboBox() const;
    void SetComboBox(TpyxCustomSystemComboBox* View);

    // The class library's change event: every selection change, before the read delay.
    std::function<void(QTreeWidgetItem* Node)> OnChange;

    void Reload() override { Rebuild(); }
    void Rebuild() override { NotifyLinkedViews(false); }
    void NotifyLinkedViews(bool Force) override;
    void SetupSystemImages() override;
    QWidget* GetValidHandle() const override;
    void ComponentInserted(TShellView* NewView) override;
    bool IsLinkedTo(const TShellView* View) const override;

    bool HandleAllocated() const { return FHandleAllocated; }
    void HandleNeeded();
    void RecreateWnd();
    // Whether a delayed notification is pending.
    bool DelayPending() const { return FTimer.isActive(); }

protected:
    // The read delay has run out.
    virtual void DelayedChange();
    // The selection changed: OnChange, then the linked views, now or after the read delay.
    void Change(QTreeWidgetItem* Node);
    virtual void CreateWnd() {}
    virtual void DestroyWnd() {}

    void showEvent(QShowEvent* Event) override;
    void changeEvent(QEvent* Event) override;

    // Set at construction and by Rebuild: the next selection change notifies at once.
    bool FFirstChange = true;

private:
    std::uint16_t FReadDelay = 500;
    QTimer FTimer;
    QPointer<TpyxCustomSystemListView> FListView;
    QPointer<TpyxCustomSystemComboBox> FComboBox;
    bool FHandleAllocated = false;
};
