#pragma once

#include <QPointer>
#include <QTreeWidget>

#include "ShellView.h"

class TpyxCustomSystemTreeView;
class TpyxCustomSystemComboBox;

// The base of the folder contents list: links to a tree and a combo box. The window is taken to
// be created when the view is first shown, as for the tree (CustomSystemTreeView.h).
class TpyxCustomSystemListView : public QTreeWidget, public TShellView {
    Q_OBJECT

public:
    explicit TpyxCustomSystemListView(QWidget* Parent = nullptr);
    ~TpyxCustomSystemListView() override;

    TShellViewKind ViewKind() const override { return TShellViewKind::List; }

    TpyxCustomSystemTreeView* TreeView() const;
    void SetTreeView(TpyxCustomSystemTreeView* View);
    TpyxCustomSystemComboBox* ComboBox() const;
    void SetComboBox(TpyxCustomSystemComboBox* View);

    // A mount came or went: the linked tree rebuilds (and so tells this list), or the list itself.
    void Reload() override;
    void Rebuild() override { NotifyLinkedViews(false); }
    void NotifyLinkedViews(bool Force) override;
    void SetupSystemImages() override;
    QWidget* GetValidHandle() const override;
    void ComponentInserted(TShellView* NewView) override;
    bool IsLinkedTo(const TShellView* View) const override;

    bool HandleAllocated() const { return FHandleAllocated; }
    void HandleNeeded();
    void RecreateWnd();

protected:
    virtual void CreateWnd() {}
    virtual void DestroyWnd() {}
    void showEvent(QShowEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    QPointer<TpyxCustomSystemTreeView> FTreeView;
    QPointer<TpyxCustomSystemComboBox> FComboBox;
    bool FHandleAllocated = false;
};
