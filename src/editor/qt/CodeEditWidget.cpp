#include "CodeEditWidget.h"

#include <QApplication>
#include <QBackingStore>
#include <QDrag>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include "QtCanvas.h"
#include "editor/CodeEdit.h"
#include "platform/Exception.h"
#include "editor/qt/QtFontBackend.h"
#include "platform/qt/QtKeyMap.h"
#include "platform/qt/QtText.h"

namespace {

CodeEditWidget::TExceptionHandler& ExceptionHandler()
{
    static CodeEditWidget::TExceptionHandler handler = [](QWidget* Window, const Exception& E) {
        QMessageBox::critical(Window, QGuiApplication::applicationDisplayName(), ToQString(E.Message()));
    };
    return handler;
}

Qt::CursorShape ToQtCursor(TCursor Cursor)
{
    switch (Cursor) {
    case TCursor::crIBeam:
        return Qt::IBeamCursor;
    case TCursor::crHourGlass:
        return Qt::WaitCursor;
    default:
        return Qt::ArrowCursor;
    }
}

bool ToMouseButton(Qt::MouseButton Button, TCustomCodeEdit::TMouseButton& Result)
{
    switch (Button) {
    case Qt::LeftButton:
        Result = TCustomCodeEdit::mbLeft;
        return true;
    case Qt::RightButton:
        Result = TCustomCodeEdit::mbRight;
        return true;
    case Qt::MiddleButton:
        Result = TCustomCodeEdit::mbMiddle;
        return true;
    default:
        return false;
    }
}

size_t BarIndex(TScrollBarKind Bar) { return Bar == TScrollBarKind::sbVertical ? 1 : 0; }

}  // namespace

CodeEditWidget::CodeEditWidget(QWidget* Parent) : QAbstractScrollArea(Parent)
{
    FEditor = std::make_unique<TCodeEdit>();
    Init();
}

CodeEditWidget::CodeEditWidget(std::unique_ptr<TCustomCodeEdit> Editor, QWidget* Parent)
    : QAbstractScrollArea(Parent), FEditor(std::move(Editor))
{
    Init();
}

CodeEditWidget::~CodeEditWidget()
{
    for (auto& [id, timer] : FTimers)
        timer->stop();
    FBlinkTimer->stop();
    FEditor->SetHost(nullptr);
    FEditor.reset();
}

void CodeEditWidget::SetExceptionHandler(TExceptionHandler Handler) { ExceptionHandler() = std::move(Handler); }

void CodeEditWidget::Init()
{
    // The editor paints every pixel of its client area, so Qt never needs to clear it, and pixel
    // scrolling can move what is there.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression, false);
    setFocusPolicy(Qt::StrongFocus);
    resize(200, 150);

    FBlinkTimer = new QTimer(this);
    connect(FBlinkTimer, &QTimer::timeout, this, &CodeEditWidget::BlinkTimeout);

    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        const Qt::Orientation o = bar->orientation();
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, o](int Action) { ScrollBarAction(o, Action); });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, o] { ScrollBarReleased(o); });
        bar->installEventFilter(this);
        bar->setSingleStep(1);
    }

    FEditor->SetWheelScrollLines(QApplication::wheelScrollLines());
    FEditor->SetDragDistance(QApplication::startDragDistance());
    SyncWindowStyle();
    FEditor->SetHost(this);
}

template <typename F>
void CodeEditWidget::Guard(F&& Handler)
{
    try {
        Handler();
    } catch (const Exception& E) {
        ExceptionHandler()(this, E);
    }
}

// ---- window style ------------------------------------------------------------------------------

// The scroll bars the editor asks for are always shown (disabled while there is nothing to
// scroll); the frame follows the border style.
void CodeEditWidget::SyncWindowStyle()
{
    FStyleSyncPending = false;
    const TScrollStyle bars = FEditor->ScrollBars();
    const auto policy = [](bool On) { return On ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff; };
    const Qt::ScrollBarPolicy h = policy(bars == ssHorizontal || bars == ssBoth);
    const Qt::ScrollBarPolicy v = policy(bars == ssVertical || bars == ssBoth);
    if (horizontalScrollBarPolicy() != h)
        setHorizontalScrollBarPolicy(h);
    if (verticalScrollBarPolicy() != v)
        setVerticalScrollBarPolicy(v);
    const int frame = FEditor->BorderStyle() == bsSingle ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame;
    if (frameStyle() != frame)
        setFrameStyle(frame);
}

// ---- IEditHost -----------------------------------------------------------------------------

TSize CodeEditWidget::ClientSize() const
{
    const QSize s = viewport()->size();
    return {s.width(), s.height()};
}

void CodeEditWidget::InvalidateRect(const TRect& Rect, bool)
{
    if (!Rect.IsEmpty()) {
        FTextValid = false;
        viewport()->update(QtCanvas::ToQRect(Rect));
    }
}

void CodeEditWidget::Invalidate()
{
    FTextValid = false;
    viewport()->update();
    // The core has no call of its own for a changed window style (scroll bars, border); it
    // repaints the window after such a change, so the style is checked then, once the core is
    // done (changing the bars resizes the client area).
    if (!FStyleSyncPending) {
        FStyleSyncPending = true;
        QMetaObject::invokeMethod(this, &CodeEditWidget::SyncWindowStyle, Qt::QueuedConnection);
    }
}

void CodeEditWidget::ScrollClient(int Dx, int Dy)
{
    FTextValid = false;
    FCaretPainted = QRect();
    viewport()->scroll(Dx, Dy);
    // A caret drawn before moved with the pixels: what now stands there is painted afresh.
    if (FCaretExists)
        viewport()->update(CaretRect().translated(Dx, Dy));
}

void CodeEditWidget::UpdateNow()
{
    // Paints what is invalid now, as Qt does for its own immediate repaints.
    if (!isVisible())
        return;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window(), &request);
}

void CodeEditWidget::SetScrollInfo(TScrollBarKind Bar, const TScrollInfo& Info)
{
    FBarInfo[BarIndex(Bar)] = Info;
    QScrollBar* bar = Bar == TScrollBarKind::sbVertical ? verticalScrollBar() : horizontalScrollBar();
    // The range Min..Max holds the page: the thumb's last position is Max - Page + 1.
    const int page = std::max(Info.Page, 0);
    const int maxPos = static_cast<int>(std::max<int64_t>(Info.Min, int64_t{Info.Max} - page + 1));
    FSettingBars = true;
    bar->setRange(Info.Min, maxPos);
    bar->setPageStep(std::max(page, 1));
    bar->setValue(Info.Pos);
    bar->setEnabled(int64_t{Info.Max} - Info.Min + 1 > page);
    FSettingBars = false;
    if (!FStyleSyncPending) {
        FStyleSyncPending = true;
        QMetaObject::invokeMethod(this, &CodeEditWidget::SyncWindowStyle, Qt::QueuedConnection);
    }
}

void CodeEditWidget::CreateCaret(int Width, int Height)
{
    UpdateCaretArea();
    FCaretSize = QSize(std::max(Width, 0), std::max(Height, 0));
    FCaretExists = true;
    FCaretShown = false;  // a new caret starts hidden
}

void CodeEditWidget::DestroyCaret()
{
    UpdateCaretArea();
    FCaretExists = false;
    FCaretShown = false;
}

bool CodeEditWidget::ShowCaret()
{
    if (!FCaretExists)
        return false;
    if (!FCaretShown) {
        FCaretShown = true;
        RestartBlink();
        UpdateCaretArea();
    }
    return true;
}

bool CodeEditWidget::HideCaret()
{
    if (!FCaretExists)
        return false;
    if (FCaretShown) {
        UpdateCaretArea();
        FCaretShown = false;
    }
    return true;
}

void CodeEditWidget::SetCaretPos(int X, int Y)
{
    const QPoint pos(X, Y);
    if (pos == FCaretPos)
        return;
    UpdateCaretArea();
    FCaretPos = pos;
    // A caret that moves stays visible while the user works.
    RestartBlink();
    UpdateCaretArea();
}

void CodeEditWidget::SetImePos(int X, int Y)
{
    FImePos = QPoint(X, Y);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void CodeEditWidget::SetCursorShape(TCursor Cursor) { viewport()->setCursor(ToQtCursor(Cursor)); }

TPoint CodeEditWidget::CursorPos() const { return {FMousePos.x(), FMousePos.y()}; }

void CodeEditWidget::SetFocus() { setFocus(Qt::MouseFocusReason); }

void CodeEditWidget::BeginDrag()
{
    // The drag runs its own event loop: it starts once the mouse event that asked for it is done.
    if (FDragPending || FDragging)
        return;
    FDragPending = true;
    QMetaObject::invokeMethod(this, &CodeEditWidget::RunDrag, Qt::QueuedConnection);
}

void CodeEditWidget::ShowScrollHint(const std::string& Text, TPoint ClientPos)
{
    if (Text.empty()) {
        if (FScrollHint)
            FScrollHint->hide();
        return;
    }
    if (!FScrollHint) {
        FScrollHint = new QLabel(this, Qt::ToolTip);
        FScrollHint->setForegroundRole(QPalette::ToolTipText);
        FScrollHint->setBackgroundRole(QPalette::ToolTipBase);
        FScrollHint->setAutoFillBackground(true);
        FScrollHint->setFrameStyle(QFrame::Box | QFrame::Plain);
        FScrollHint->setMargin(2);
    }
    FScrollHint->setText(ToQString(Text));
    const QSize size(std::min(FScrollHint->sizeHint().width(), 200), FScrollHint->sizeHint().height());
    FScrollHint->resize(size);
    // ClientPos is the hint's upper right corner.
    FScrollHint->move(viewport()->mapToGlobal(QPoint(ClientPos.X - size.width(), ClientPos.Y)));
    FScrollHint->show();
    FScrollHint->raise();
}

QLabel* CodeEditWidget::ScrollHint() const { return FScrollHint && FScrollHint->isVisible() ? FScrollHint : nullptr; }

void CodeEditWidget::StartTimer(int Id, int Milliseconds)
{
    QTimer*& timer = FTimers[Id];
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, Id] { Guard([&] { FEditor->TimerExpired(Id); }); });
    }
    timer->start(std::max(Milliseconds, 0));
}

void CodeEditWidget::StopTimer(int Id)
{
    const auto found = FTimers.find(Id);
    if (found != FTimers.end())
        found->second->stop();
}

// ---- caret -----------------------------------------------------------------------------------

bool CodeEditWidget::CaretDrawn() const { return FCaretExists && FCaretShown && FBlinkOn && hasFocus(); }

void CodeEditWidget::UpdateCaretArea()
{
    // While painting, the editor hides and shows the caret around its drawing; the paint itself
    // draws the caret as it stands at its end.
    if (FCaretExists && !FPainting && !FCaretSize.isEmpty())
        viewport()->update(CaretRect());
}

void CodeEditWidget::RestartBlink()
{
    FBlinkOn = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0 && hasFocus())
        FBlinkTimer->start(flash / 2);
    else
        FBlinkTimer->stop();
}

void CodeEditWidget::BlinkTimeout()
{
    if (!FCaretExists || !FCaretShown || !hasFocus()) {
        FBlinkTimer->stop();
        FBlinkOn = true;
        return;
    }
    FBlinkOn = !FBlinkOn;
    UpdateCaretArea();
}

// ---- events ----------------------------------------------------------------------------------

void CodeEditWidget::paintEvent(QPaintEvent* E)
{
    QPainter painter(viewport());
    // Only a paint into the window's own pixels, not into an image that grab or render asked for,
    // leaves what the next paint finds there.
    QBackingStore* store = window()->backingStore();
    const bool onScreen =
        store && painter.paintEngine() && painter.paintEngine()->paintDevice() == store->paintDevice();
    // Only the caret to show or hide where the last paint left it: the pixels under it are
    // inverted again, and the text is not painted.
    if (onScreen && FTextValid && !FCaretPainted.isEmpty() && FCaretPainted == CaretRect() &&
        E->region() == QRegion(FCaretPainted)) {
        if (CaretDrawn() != FCaretPaintedOn) {
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            painter.fillRect(FCaretPainted, Qt::white);
            FCaretPaintedOn = CaretDrawn();
        }
        return;
    }
    // Invalidations from here on, also those the paint itself makes, need painting.
    if (onScreen)
        FTextValid = true;
    const QRect oldCaret = CaretRect();
    const bool oldDrawn = CaretDrawn();
    QtCanvas canvas(painter, E->rect(), FEditor->BookMarkOptions().BookmarkImages());
    FPainting = true;
    std::unique_ptr<Exception> failure;
    try {
        FEditor->Paint(canvas);
    } catch (const Exception& Ex) {
        failure = std::make_unique<Exception>(Ex);
    }
    FPainting = false;
    // The caret inverts what is under it, as a text caret does.
    if (CaretDrawn()) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(CaretRect(), Qt::white);
    }
    painter.end();
    if (onScreen) {
        const QRect caret = CaretRect();
        if (failure) {
            FTextValid = false;
            FCaretPainted = QRect();
        } else if (!caret.isEmpty() && QRegion(caret).subtracted(E->region()).isEmpty()) {
            FCaretPainted = caret;
            FCaretPaintedOn = CaretDrawn();
        } else if (E->region().intersects(FCaretPainted)) {
            FCaretPainted = QRect();
        }
    }
    // A caret the paint moved or switched must be redrawn where it was and where it is, also
    // outside this paint's area.
    if (oldCaret != CaretRect() || oldDrawn != CaretDrawn()) {
        viewport()->update(oldCaret);
        viewport()->update(CaretRect());
    }
    if (failure) {
        // Never inside a paint: the message box runs an event loop.
        const std::string message = failure->Message();
        QMetaObject::invokeMethod(
            this, [this, message] { ExceptionHandler()(this, Exception(message)); }, Qt::QueuedConnection);
    }
}

void CodeEditWidget::resizeEvent(QResizeEvent* E)
{
    FCaretPainted = QRect();
    QAbstractScrollArea::resizeEvent(E);
    Guard([&] { FEditor->WMSize(); });
}

bool CodeEditWidget::event(QEvent* E)
{
    if (E->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(E);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const TShiftState shift = QtShiftState(key->modifiers());
            if (FEditor->WMGetDlgCode(shift) & TCustomCodeEdit::DLGC_WANTTAB) {
                keyPressEvent(key);
                return true;
            }
            // Not for the editor: Tab moves the focus, with modifiers it is the parent's key.
            if (!(shift & (ssCtrl | ssAlt))) {
                focusNextPrevChild(key->key() == Qt::Key_Tab && !(shift & ssShift));
                return true;
            }
            key->ignore();
            return false;
        }
    } else if (E->type() == QEvent::WindowDeactivate && FCaptured) {
        CaptureLost();
    }
    return QAbstractScrollArea::event(E);
}

bool CodeEditWidget::viewportEvent(QEvent* E)
{
    // A capture the window lost to another (a popup, a drag) ends the editor's mouse work.
    if (E->type() == QEvent::UngrabMouse && FCaptured)
        CaptureLost();
    return QAbstractScrollArea::viewportEvent(E);
}

bool CodeEditWidget::eventFilter(QObject* Watched, QEvent* E)
{
    // The wheel over a scroll bar scrolls as it does over the text.
    if (E->type() == QEvent::Wheel && (Watched == verticalScrollBar() || Watched == horizontalScrollBar())) {
        wheelEvent(static_cast<QWheelEvent*>(E));
        return true;
    }
    return QAbstractScrollArea::eventFilter(Watched, E);
}

void CodeEditWidget::keyPressEvent(QKeyEvent* E)
{
    const TQtKey k = QtKeyEventToKey(*E);
    if (k.Key == 0 && k.Char < 0) {
        E->ignore();
        return;
    }
    E->accept();
    Guard([&] {
        if (k.Key != 0) {
            uint16_t key = k.Key;
            FEditor->KeyDown(key, k.Shift);
        }
        if (k.Char >= 0) {
            char c = static_cast<char>(k.Char);
            FEditor->KeyPress(c);
        }
    });
}

void CodeEditWidget::keyReleaseEvent(QKeyEvent* E)
{
    // The keyboard repeats a held key as presses only.
    if (E->isAutoRepeat())
        return;
    const TQtKey k = QtKeyEventToKey(*E);
    if (k.Key == 0) {
        E->ignore();
        return;
    }
    E->accept();
    Guard([&] {
        uint16_t key = k.Key;
        FEditor->KeyUp(key, k.Shift);
    });
}

void CodeEditWidget::mousePressEvent(QMouseEvent* E)
{
    const QPoint pos = E->position().toPoint();
    TrackMouse(pos);
    TCustomCodeEdit::TMouseButton button;
    if (!ToMouseButton(E->button(), button))
        return;
    const TShiftState shift = QtShiftState(E->modifiers(), E->buttons());
    Guard([&] { FEditor->MouseDown(button, shift, pos.x(), pos.y()); });
}

void CodeEditWidget::mouseDoubleClickEvent(QMouseEvent* E)
{
    // Qt sends the second press of a double click as this event alone.
    const QPoint pos = E->position().toPoint();
    TrackMouse(pos);
    TCustomCodeEdit::TMouseButton button;
    if (!ToMouseButton(E->button(), button))
        return;
    const TShiftState shift = QtShiftState(E->modifiers(), E->buttons()) | ssDouble;
    Guard([&] {
        if (button == TCustomCodeEdit::mbLeft)
            FEditor->DblClick();
        FEditor->MouseDown(button, shift, pos.x(), pos.y());
    });
}

void CodeEditWidget::mouseMoveEvent(QMouseEvent* E)
{
    const QPoint pos = E->position().toPoint();
    TrackMouse(pos);
    const TShiftState shift = QtShiftState(E->modifiers(), E->buttons());
    Guard([&] {
        viewport()->setCursor(ToQtCursor(FEditor->WMSetCursor(pos.x(), pos.y())));
        FEditor->MouseMove(shift, pos.x(), pos.y());
    });
}

void CodeEditWidget::mouseReleaseEvent(QMouseEvent* E)
{
    const QPoint pos = E->position().toPoint();
    TrackMouse(pos);
    TCustomCodeEdit::TMouseButton button;
    if (!ToMouseButton(E->button(), button))
        return;
    const TShiftState shift = QtShiftState(E->modifiers(), E->buttons());
    Guard([&] { FEditor->MouseUp(button, shift, pos.x(), pos.y()); });
}

void CodeEditWidget::wheelEvent(QWheelEvent* E)
{
    const int delta = E->angleDelta().y();
    E->accept();
    if (delta == 0)
        return;
    const TShiftState shift = QtShiftState(E->modifiers(), E->buttons());
    Guard([&] { FEditor->WMMouseWheel(delta, shift); });
}

void CodeEditWidget::focusInEvent(QFocusEvent* E)
{
    QAbstractScrollArea::focusInEvent(E);
    Guard([&] { FEditor->WMSetFocus(); });
    RestartBlink();
    UpdateCaretArea();
}

void CodeEditWidget::focusOutEvent(QFocusEvent* E)
{
    QAbstractScrollArea::focusOutEvent(E);
    UpdateCaretArea();
    Guard([&] { FEditor->WMKillFocus(); });
    FBlinkTimer->stop();
}

void CodeEditWidget::CaptureLost()
{
    FCaptured = false;
    Guard([&] { FEditor->MouseCaptureLost(); });
}

// ---- drag and drop ---------------------------------------------------------------------------

void CodeEditWidget::RunDrag()
{
    FDragPending = false;
    if (!FEditor->SelAvail())
        return;
    // Other programs get the selection as text; this editor moves or copies it itself, so the
    // source never deletes anything after the drop.
    auto* data = new QMimeData;
    data->setText(ToQString(FEditor->SelText()));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    FDragging = true;
    const QPointer<CodeEditWidget> self(this);
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    if (!self)
        return;  // the window went while the drag ran its event loop
    FDragging = false;
    // The drag took the mouse: the button's release never reached the editor.
    if (FCaptured)
        CaptureLost();
}

namespace {

bool IsOwnDrag(const QDropEvent* E, const CodeEditWidget* Widget)
{
    return E->source() == Widget || E->source() == Widget->viewport();
}

std::vector<std::string> DroppedFiles(const QMimeData* Data)
{
    std::vector<std::string> files;
    if (!Data || !Data->hasUrls())
        return files;
    for (const QUrl& url : Data->urls())
        if (url.isLocalFile())
            files.push_back(FileNameFromQString(url.toLocalFile()));
    return files;
}

}  // namespace

void CodeEditWidget::DragOverEvent(QDragMoveEvent* E, TCustomCodeEdit::TDragState State)
{
    const QPoint pos = E->position().toPoint();
    if (IsOwnDrag(E, this)) {
        bool accept = false;
        Guard([&] { accept = FEditor->DragOver(FEditor.get(), pos.x(), pos.y(), State); });
        if (accept) {
            E->setDropAction(E->modifiers().testFlag(Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
            E->accept();
        } else {
            E->ignore();
        }
        return;
    }
    if (FAcceptFiles && !DroppedFiles(E->mimeData()).empty())
        E->acceptProposedAction();
    else
        E->ignore();
}

void CodeEditWidget::dragEnterEvent(QDragEnterEvent* E)
{
    DragOverEvent(E, TCustomCodeEdit::dsDragEnter);
}

void CodeEditWidget::dragMoveEvent(QDragMoveEvent* E)
{
    if (IsOwnDrag(E, this))
        TrackMouse(E->position().toPoint());
    DragOverEvent(E, TCustomCodeEdit::dsDragMove);
}

void CodeEditWidget::dragLeaveEvent(QDragLeaveEvent* E)
{
    E->accept();
    if (FDragging)
        Guard([&] { FEditor->DragOver(FEditor.get(), FMousePos.x(), FMousePos.y(), TCustomCodeEdit::dsDragLeave); });
}

void CodeEditWidget::dropEvent(QDropEvent* E)
{
    const QPoint pos = E->position().toPoint();
    if (IsOwnDrag(E, this)) {
        const TShiftState shift = QtShiftState(E->modifiers());
        E->setDropAction((shift & ssCtrl) ? Qt::CopyAction : Qt::MoveAction);
        E->accept();
        Guard([&] { FEditor->DragDrop(FEditor.get(), pos.x(), pos.y(), shift); });
        return;
    }
    const std::vector<std::string> files = DroppedFiles(E->mimeData());
    if (!FAcceptFiles || files.empty()) {
        E->ignore();
        return;
    }
    E->acceptProposedAction();
    Guard([&] { FEditor->WMDropFiles(pos.x(), pos.y(), files); });
}

// ---- scroll bars -----------------------------------------------------------------------------

void CodeEditWidget::ScrollBarAction(Qt::Orientation Orientation, int Action)
{
    if (FSettingBars)
        return;
    QScrollBar* bar = Orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    int request;
    switch (Action) {
    case QAbstractSlider::SliderSingleStepAdd:
        request = TCustomCodeEdit::SB_LINEDOWN;
        break;
    case QAbstractSlider::SliderSingleStepSub:
        request = TCustomCodeEdit::SB_LINEUP;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        request = TCustomCodeEdit::SB_PAGEDOWN;
        break;
    case QAbstractSlider::SliderPageStepSub:
        request = TCustomCodeEdit::SB_PAGEUP;
        break;
    case QAbstractSlider::SliderToMinimum:
        request = TCustomCodeEdit::SB_TOP;
        break;
    case QAbstractSlider::SliderToMaximum:
        request = TCustomCodeEdit::SB_BOTTOM;
        break;
    case QAbstractSlider::SliderMove:
        request = TCustomCodeEdit::SB_THUMBTRACK;
        break;
    default:
        return;
    }
    const int pos = bar->sliderPosition();
    const bool vertical = Orientation == Qt::Vertical;
    Guard([&] {
        vertical ? FEditor->WMVScroll(request, pos) : FEditor->WMHScroll(request, pos);
        // A click on an arrow or the track is over at once; a thumb drag ends when it is released.
        if (request != TCustomCodeEdit::SB_THUMBTRACK || !bar->isSliderDown())
            vertical ? FEditor->WMVScroll(TCustomCodeEdit::SB_ENDSCROLL, 0)
                     : FEditor->WMHScroll(TCustomCodeEdit::SB_ENDSCROLL, 0);
    });
    // The bar shows what the editor made of the request, not what Qt computed on its own (the
    // slider takes its position once this returns).
    FSettingBars = true;
    bar->setSliderPosition(FBarInfo[vertical ? 1 : 0].Pos);
    FSettingBars = false;
}

void CodeEditWidget::ScrollBarReleased(Qt::Orientation Orientation)
{
    QScrollBar* bar = Orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar();
    const int pos = bar->sliderPosition();
    const bool vertical = Orientation == Qt::Vertical;
    Guard([&] {
        if (vertical) {
            FEditor->WMVScroll(TCustomCodeEdit::SB_THUMBPOSITION, pos);
            FEditor->WMVScroll(TCustomCodeEdit::SB_ENDSCROLL, 0);
        } else {
            FEditor->WMHScroll(TCustomCodeEdit::SB_THUMBPOSITION, pos);
            FEditor->WMHScroll(TCustomCodeEdit::SB_ENDSCROLL, 0);
        }
    });
}

// ---- input method ----------------------------------------------------------------------------

void CodeEditWidget::inputMethodEvent(QInputMethodEvent* E)
{
    E->accept();
    const QString commit = E->commitString();
    if (commit.isEmpty())
        return;
    Guard([&] { FEditor->ImeCommit(FromDesktopQString(commit, TDesktopTextSource::InputMethod)); });
}

QVariant CodeEditWidget::inputMethodQuery(Qt::InputMethodQuery Query) const
{
    switch (Query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return QRect(viewport()->mapTo(this, FImePos), QSize(1, FEditor->LineHeight()));
    case Qt::ImFont:
        return QtFontBackend::ToQFont(FEditor->Font(), FEditor->Font().Style());
    default:
        return QAbstractScrollArea::inputMethodQuery(Query);
    }
}
