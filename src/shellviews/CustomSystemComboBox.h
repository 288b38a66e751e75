#pragma once

#include <QComboBox>
#include <QPointer>
#include <functional>

#include "ShellView.h"

class TpyxCustomSystemTreeView;
class TpyxCustomSystemListView;

// The base of the path combo box: links to a tree and a list. Picking an entry tells them first,
// then fires OnClick. The window is taken to be created when the box is first shown.
class TpyxCustomSystemComboBox : public QComboBox, public TShellView {
    Q_OBJECT

public:
    explicit TpyxCustomSystemComboBox(QWidget* Parent = nullptr);
    ~TpyxCustomSystemComboBox() override;

    TShellViewKind ViewKind() const override { return TShellViewKind::Combo; }

    TpyxCustomSystemTreeView* TreeView() const;
    void SetTreeView(TpyxCustomSystemTreeView* View);
    TpyxCustomSystemListView* ListView() const;
    void SetListView(TpyxCustomSystemListView* View);

    std::function<void()> OnClick;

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

    // The user picked an entry.
    void Click();

protected:
    virtual void CreateWnd() {}
    virtual void DestroyWnd() {}
    void showEvent(QShowEvent* Event) override;
    void changeEvent(QEvent* Event) override;

private:
    QPointer<TpyxCustomSystemTreeView> FTreeView;
    QPointer<TpyxCustomSystemListView> FListView;
    bool FHandleAllocated = false;
};
