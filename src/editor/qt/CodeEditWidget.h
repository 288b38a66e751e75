#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>
#include <functional>
#include <map>
#include <memory>

#include "editor/CustomCodeEdit.h"

class QLabel;
class QScrollBar;
class QTimer;
class Exception;

// The window of an editor core: a scroll area whose viewport the core paints and whose events
// it receives. The widget keeps no editor state of its own; it only turns Qt's events into the
// core's handlers (in the order the core documents) and the core's window requests into Qt calls:
// repaints, pixel scrolling, the scroll bars (their full 32-bit range), a caret it draws and
// blinks itself, the mouse cursor, timers, dragging the selection, dropped files, the scroll hint
// and the input method.
class CodeEditWidget : public QAbstractScrollArea, public IEditHost {
    Q_OBJECT

public:
    // The editor core measures its font when it is created, so the desktop's fonts must be installed
    // (QtFontBackend::Install, where the program, a tool or the test main is put together) before
    // it, or it measures and draws with the wrong font. A widget never installs them itself: a
    // backend a test put in place stays in place.
    // Shows a new editor core of its own.
    explicit CodeEditWidget(QWidget* Parent = nullptr);
    // Shows Editor and owns it from now on.
    explicit CodeEditWidget(std::unique_ptr<TCustomCodeEdit> Editor, QWidget* Parent = nullptr);
    ~CodeEditWidget() override;

    TCustomCodeEdit& Editor() { return *FEditor; }
    const TCustomCodeEdit& Editor() const { return *FEditor; }

    // Where a failure inside an event handler goes (its message is shown to the user); by default
    // a message box.
    using TExceptionHandler = std::function<void(QWidget* Window, const Exception& E)>;
    static void SetExceptionHandler(TExceptionHandler Handler);

    // The caret as it stands: created, shown by the editor, and in the visible phase of its blink
    // with the window focused (then it is drawn over the text).
    bool CaretDrawn() const;
    QRect CaretRect() const { return QRect(FCaretPos, FCaretSize); }
    // The scroll hint window while it is shown, else null.
    QLabel* ScrollHint() const;

    QVariant inputMethodQuery(Qt::InputMethodQuery Query) const override;

    // ---- IEditHost ----
    bool WindowExists() const override { return true; }
    bool Visible() const override { return isVisible(); }
    bool Focused() const override { return hasFocus(); }
    TSize ClientSize() const override;
    void InvalidateRect(const TRect& Rect, bool Erase) override;
    void Invalidate() override;
    void ScrollClient(int Dx, int Dy) override;
    void UpdateNow() override;
    void SetScrollInfo(TScrollBarKind Bar, const TScrollInfo& Info) override;
    void CreateCaret(int Width, int Height) override;
    void DestroyCaret() override;
    bool ShowCaret() override;
    bool HideCaret() override;
    void SetCaretPos(int X, int Y) override;
    void SetImePos(int X, int Y) override;
    void SetCursorShape(TCursor Cursor) override;
    TPoint CursorPos() const override;
    void SetCapture() override { FCaptured = true; }
    void ReleaseCapture() override { FCaptured = false; }
    bool MouseCaptured() const override { return FCaptured; }
    void SetFocus() override;
    void BeginDrag() override;
    void DragAcceptFiles(bool Accept) override { FAcceptFiles = Accept; }
    void ShowScrollHint(const std::string& Text, TPoint ClientPos) override;
    void StartTimer(int Id, int Milliseconds) override;
    void StopTimer(int Id) override;

protected:
    bool event(QEvent* E) override;
    bool viewportEvent(QEvent* E) override;
    bool eventFilter(QObject* Watched, QEvent* E) override;
    void paintEvent(QPaintEvent* E) override;
    void resizeEvent(QResizeEvent* E) override;
    void keyPressEvent(QKeyEvent* E) override;
    void keyReleaseEvent(QKeyEvent* E) override;
    void mousePressEvent(QMouseEvent* E) override;
    void mouseMoveEvent(QMouseEvent* E) override;
    void mouseReleaseEvent(QMouseEvent* E) override;
    void mouseDoubleClickEvent(QMouseEvent* E) override;
    void wheelEvent(QWheelEvent* E) override;
    void focusInEvent(QFocusEvent* E) override;
    void focusOutEvent(QFocusEvent* E) override;
    void dragEnterEvent(QDragEnterEvent* E) override;
    void dragMoveEvent(QDragMoveEvent* E) override;
    void dragLeaveEvent(QDragLeaveEvent* E) override;
    void dropEvent(QDropEvent* E) override;
    void inputMethodEvent(QInputMethodEvent* E) override;
    void scrollContentsBy(int, int) override {}  // the editor scrolls its own pixels

private:
    void Init();
    // Runs Handler, showing any failure as the event loop would.
    template <typename F>
    void Guard(F&& Handler);
    void ScrollBarAction(Qt::Orientation Orientation, int Action);
    void ScrollBarReleased(Qt::Orientation Orientation);
    void SyncWindowStyle();
    void RestartBlink();
    void BlinkTimeout();
    void UpdateCaretArea();
    void RunDrag();
    // Own drags ask the editor (State tells enter from move); others are accepted when they carry files.
    void DragOverEvent(QDragMoveEvent* E, TCustomCodeEdit::TDragState State);
    void CaptureLost();
    void TrackMouse(const QPoint& Pos) { FMousePos = Pos; }

    std::unique_ptr<TCustomCodeEdit> FEditor;
    // Caret.
    QPoint FCaretPos;
    QSize FCaretSize;
    bool FCaretExists = false;
    bool FCaretShown = false;
    bool FBlinkOn = true;
    QTimer* FBlinkTimer = nullptr;
    bool FPainting = false;
    // What the last paint left under the caret: its rectangle then (empty when that is not
    // known) and whether the caret was drawn over it; and whether no text was invalidated since.
    // While both hold, a caret that blinks, shows or hides inverts those pixels once more instead
    // of having the line under it painted again, which on a line of megabytes runs the
    // highlighter over all of it.
    QRect FCaretPainted;
    bool FCaretPaintedOn = false;
    bool FTextValid = false;
    // Scroll bars: the last state the editor set, and a guard while setting it.
    TScrollInfo FBarInfo[2];
    bool FSettingBars = false;
    bool FStyleSyncPending = false;
    // Mouse and drag.
    QPoint FMousePos;
    bool FCaptured = false;
    bool FAcceptFiles = false;
    bool FDragPending = false;
    bool FDragging = false;
    QPoint FImePos;
    std::map<int, QTimer*> FTimers;
    QLabel* FScrollHint = nullptr;
};
