#pragma once

#include <QWidget>

#include "editor/CompletionProposal.h"

class QScrollBar;

// The completion popup's window: a borderless popup that takes the keyboard while it is shown
// and closes when the user clicks elsewhere or another window becomes active. It is built in
// code. All the popup's state and decisions live in the form it is bound to; this window places
// itself and its scroll bar where the form says, paints through the form and hands it the user's
// keys, clicks and scrolling.
class CompletionProposalForm : public QWidget, public ICompletionProposalWindow {
    Q_OBJECT

public:
    CompletionProposalForm();
    ~CompletionProposalForm() override;

    TCompletionProposalForm* Form() const { return FForm; }
    QScrollBar* ScrollBar() const { return FScrollBar; }

    // ---- ICompletionProposalWindow ----
    void Bind(TCompletionProposalForm* Form) override { FForm = Form; }
    void SetBounds(const TRect& Bounds) override;
    int ScrollBarWidth() const override;
    void SetScrollBarBounds(const TRect& Bounds) override;
    void SetScrollBar(int Max, int LargeStep, int Pos) override;
    void Show() override;
    void Hide() override { hide(); }
    bool Visible() const override { return isVisible(); }
    void Invalidate() override { update(); }
    TPoint EditorClientToScreen(const TCustomCodeEdit& Editor, TPoint Point) const override;

protected:
    bool event(QEvent* E) override;
    void paintEvent(QPaintEvent* E) override;
    void keyPressEvent(QKeyEvent* E) override;
    void mousePressEvent(QMouseEvent* E) override;

private:
    // Runs Handler, showing any failure as the event loop would.
    template <typename F>
    void Guard(F&& Handler);

    TCompletionProposalForm* FForm = nullptr;
    QScrollBar* FScrollBar = nullptr;
    // Set while the form moves the scroll bar, which is not the user scrolling.
    bool FSettingBar = false;
};
