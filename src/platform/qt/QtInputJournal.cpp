#include "QtInputJournal.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <exception>

#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/qt/QtKeyMap.h"
#include "platform/qt/QtText.h"

namespace {

// The journal's hooks run inside Qt's event handling, where no failure may go on: it is shown as
// the message loop shows failures.
template <typename F>
void Safely(F&& Work)
{
    try {
        Work();
    } catch (const Exception& E) {
        Dialogs().MessageBox(E.Message(), QApplication::applicationName().toStdString(), MB_OK | MB_ICONHAND);
    } catch (const std::exception& E) {
        Dialogs().MessageBox(E.what(), QApplication::applicationName().toStdString(), MB_OK | MB_ICONHAND);
    }
}

bool IsKeyMessage(uint32_t M) { return M == WM_KEYDOWN || M == WM_KEYUP || M == WM_SYSKEYDOWN || M == WM_SYSKEYUP; }
bool IsKeyDown(uint32_t M) { return M == WM_KEYDOWN || M == WM_SYSKEYDOWN; }

bool IsInput(QEvent::Type T)
{
    switch (T) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    // Neither is recorded, but both are the user's typing and clicking by other roads.
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// Played events carry time stamps no window system gives (X counts 32-bit milliseconds). The
// events Qt makes from one (the shortcut override before a key press, the copies its parents get)
// keep its stamp, so that the filter tells them from the user's input, also inside a loop that a
// played event started.
constexpr quint64 PlayedStamp = quint64(1) << 62;

// Each playback step is an event of its own: a step posted while another is still being handled
// runs inside whatever loop that one started (a timer is not fired again until its slot returns).
QEvent::Type PlayStepEvent()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// How long a played key waits for its window to become the active one, and how often it looks.
constexpr qint64 KeyWindowWait = 500;
constexpr int KeyWindowPoll = 5;

// A wheel event's position: x in the low word, y in the high word, each a signed 16-bit number.
uint32_t PackPoint(QPoint P)
{
    return static_cast<uint32_t>(static_cast<uint16_t>(P.x())) | (static_cast<uint32_t>(static_cast<uint16_t>(P.y())) << 16);
}

QPoint UnpackPoint(uint32_t Packed)
{
    return {static_cast<int16_t>(Packed & 0xFFFFu), static_cast<int16_t>(Packed >> 16)};
}

// The modifiers a playback works out from the played presses and releases, with their keys.
struct TModifierKey {
    TShiftState Bit;
    uint16_t Key;
};
constexpr TModifierKey ModifierKeys[] = {{ssShift, VK_SHIFT}, {ssCtrl, VK_CONTROL}, {ssAlt, VK_MENU}};

TShiftState ModifierOf(uint16_t Key)
{
    for (const TModifierKey& m : ModifierKeys)
        if (m.Key == Key)
            return m.Bit;
    return 0;
}

// Keys the journal marks as extended (the navigation block beside the main keys).
bool IsExtendedKey(uint16_t Key, bool Keypad)
{
    if (Keypad)
        return Key == VK_DIVIDE;
    return (Key >= VK_PRIOR && Key <= VK_DOWN) || Key == VK_INSERT || Key == VK_DELETE || Key == VK_NUMLOCK;
}

uint32_t ButtonMessage(Qt::MouseButton Button, bool Down)
{
    switch (Button) {
    case Qt::LeftButton:
        return Down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case Qt::RightButton:
        return Down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case Qt::MiddleButton:
        return Down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
        return 0;
    }
}

Qt::MouseButton MessageButton(uint32_t Message)
{
    switch (Message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return Qt::LeftButton;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return Qt::RightButton;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return Qt::MiddleButton;
    default:
        return Qt::NoButton;
    }
}

uint32_t WindowIdOf(QObject* Receiver)
{
    if (auto* widget = qobject_cast<QWidget*>(Receiver))
        return static_cast<uint32_t>(widget->window()->internalWinId() & 0xFFFFFFFFu);
    if (auto* window = qobject_cast<QWindow*>(Receiver))
        return window->handle() ? static_cast<uint32_t>(window->winId() & 0xFFFFFFFFu) : 0;
    return 0;
}

}  // namespace

QtInputJournal::QtInputJournal()
{
    qApp->installEventFilter(this);
}

QtInputJournal::~QtInputJournal()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool QtInputJournal::CancelKeyPressed()
{
    // A press counts once the key is up again, however long it was held.
    const bool pressed = FCancelPressed && !FCancelDown;
    if (pressed)
        FCancelPressed = false;
    return pressed;
}

void QtInputJournal::PlaybackChanged()
{
    ++FPlayback;
    FGiving = false;
    FKeyWait.invalidate();
    FKeyWaitInVain = false;
    FPlayShift = 0;
    FPlayButtons = Qt::NoButton;
    FPressTarget.clear();
    FLastPressMessage = 0;
    // A step still posted from the previous playback serves the new one.
    if (Playing())
        PostStep();
}

bool QtInputJournal::Translate(QObject* Receiver, QEvent* Event, TEventMsg& Msg, TEventMsg& Also) const
{
    Msg = {};
    Also = {};
    Msg.Hwnd = WindowIdOf(Receiver);
    switch (Event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(Event);
        const bool down = Event->type() != QEvent::KeyRelease;
        // A held key repeats as presses alone.
        if (!down && key->isAutoRepeat())
            return false;
        const TQtKey k = QtKeyEventToKey(*key);
        if (k.Key == 0)
            return false;
        const bool sys = (k.Shift & ssAlt) && !(k.Shift & ssCtrl);
        Msg.Message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        Msg.ParamL = k.Key | ((key->nativeScanCode() & 0xFFu) << 8);
        Msg.ParamH = 1u | (IsExtendedKey(k.Key, key->modifiers().testFlag(Qt::KeypadModifier)) ? 0x8000u : 0u);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(Event);
        if (Event->type() == QEvent::MouseMove)
            Msg.Message = WM_MOUSEMOVE;
        else
            Msg.Message = ButtonMessage(mouse->button(), Event->type() != QEvent::MouseButtonRelease);
        if (Msg.Message == 0)
            return false;
        const QPoint global = mouse->globalPosition().toPoint();
        Msg.ParamL = static_cast<uint32_t>(global.x());
        Msg.ParamH = static_cast<uint32_t>(global.y());
        return true;
    }
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(Event);
        const QPoint angle = wheel->angleDelta();
        // A touchpad's start and end of a scroll turn nothing.
        if (angle.isNull())
            return false;
        Msg.ParamL = PackPoint(wheel->globalPosition().toPoint());
        Also = Msg;
        Msg.Message = angle.y() != 0 ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL;
        Msg.ParamH = static_cast<uint32_t>(angle.y() != 0 ? angle.y() : angle.x());
        if (angle.y() != 0 && angle.x() != 0) {
            Also.Message = WM_MOUSEHWHEEL;
            Also.ParamH = static_cast<uint32_t>(angle.x());
        }
        return true;
    }
    default:
        return false;
    }
}

bool QtInputJournal::SeenBefore(QObject* Receiver, const TEventMsg& Msg, QEvent* Event)
{
    // The window, the widget and the widget's parents get the same press in turn, with the same
    // time stamp; a second press of the same key comes after its release, or with a time stamp
    // of its own. Wheel notches come alike, several in a millisecond: a notch the window gets is
    // always a new one.
    const quint64 stamp = static_cast<QInputEvent*>(Event)->timestamp();
    const bool newNotch = Event->type() == QEvent::Wheel && qobject_cast<QWindow*>(Receiver) != nullptr;
    const bool same = !newNotch && FHaveLast && FLast.Message == Msg.Message && FLastTimestamp == stamp &&
                      (IsKeyMessage(Msg.Message) ? (FLast.ParamL & 0xFF) == (Msg.ParamL & 0xFF)
                                                 : FLast.ParamL == Msg.ParamL && FLast.ParamH == Msg.ParamH);
    FLast = Msg;
    FLastTimestamp = stamp;
    FHaveLast = true;
    return same;
}

void QtInputJournal::SetRecordHook(TJournalProc Proc)
{
    // A playback starts with nothing held down; so does what a recording says is held.
    if (Proc && !Recording())
        FRecordShift = 0;
    TInputJournalBase::SetRecordHook(Proc);
}

void QtInputJournal::RecordModifiers(QEvent* Event, const TEventMsg& Msg)
{
    // A playback holds down what the recorded presses and releases of Shift, Ctrl and Alt say. A
    // key that goes up (or down) while a window is blocked by a dialog that is just opening or
    // closing reaches no window, and so no record: before an event that shows Shift, Ctrl or Alt
    // otherwise than the records say, the missing press or release is recorded.
    if (IsKeyMessage(Msg.Message)) {
        if (const TShiftState own = ModifierOf(static_cast<uint16_t>(Msg.ParamL & 0xFF))) {
            if (IsKeyDown(Msg.Message))
                FRecordShift |= own;
            else
                FRecordShift &= static_cast<TShiftState>(~own);
            return;
        }
    }
    const TShiftState held = QtShiftState(static_cast<QInputEvent*>(Event)->modifiers());
    for (const TModifierKey& m : ModifierKeys) {
        if ((FRecordShift & m.Bit) == (held & m.Bit))
            continue;
        const bool down = (held & m.Bit) != 0;
        Record({down ? WM_KEYDOWN : WM_KEYUP, m.Key, 1, 0, Msg.Hwnd});
        FRecordShift ^= m.Bit;
    }
}

bool QtInputJournal::IsPlayed(QEvent* Event) const
{
    if (Event->type() != QEvent::InputMethod && (static_cast<QInputEvent*>(Event)->timestamp() & PlayedStamp) != 0)
        return true;
    // What a widget makes of a played event without its stamp goes through too; a shortcut override
    // never does, since a user's key could turn into a shortcut that way.
    return FDelivering > 0 && !Event->spontaneous() && Event->type() != QEvent::ShortcutOverride;
}

void QtInputJournal::WatchCancelKey(QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease)
        return;
    const auto* key = static_cast<QKeyEvent*>(Event);
    const uint16_t vk = QtKeyEventToVirtualKey(*key);
    if (type == QEvent::KeyRelease) {
        // Ctrl may go up before Break does, which then goes up as Pause.
        if (FCancelDown && !key->isAutoRepeat() && (vk == VK_CANCEL || vk == VK_PAUSE))
            FCancelDown = false;
        return;
    }
    if (vk == VK_CANCEL) {
        FCancelDown = true;
        FCancelPressed = true;
    }
}

bool QtInputJournal::eventFilter(QObject* Watched, QEvent* Event)
{
    if (!IsInput(Event->type()))
        return false;
    if (Playing()) {
        // The played events go through; the user's input waits for the end of the playback,
        // except the cancel key. An accepted shortcut override tells Qt that the key is no
        // shortcut: it comes as a key press then, which is swallowed here too.
        if (IsPlayed(Event))
            return false;
        WatchCancelKey(Event);
        if (Event->type() == QEvent::ShortcutOverride)
            Event->accept();
        return true;
    }
    TEventMsg msg;
    TEventMsg also;
    if (!Translate(Watched, Event, msg, also) || SeenBefore(Watched, msg, Event))
        return false;
    Safely([&] {
        RecordModifiers(Event, msg);
        Record(msg);
        if (also.Message != 0)
            Record(also);
        if (IsKeyDown(msg.Message))
            KeyDownTaken(static_cast<uint16_t>(msg.ParamL & 0xFF));
    });
    return false;
}

bool QtInputJournal::event(QEvent* Event)
{
    if (Event->type() != PlayStepEvent())
        return QObject::event(Event);
    FStepPosted = false;
    PlayStep();
    return true;
}

void QtInputJournal::PostStep()
{
    if (FStepPosted)
        return;
    FStepPosted = true;
    QCoreApplication::postEvent(this, new QEvent(PlayStepEvent()));
}

void QtInputJournal::PlayStep()
{
    Safely([&] {
        if (!Playing())
            return;
        // The event handed over before is still being handled, and this step runs inside the loop
        // it started (a modal dialog): it has been given.
        if (FGiving) {
            FGiving = false;
            SkipEvent();
        }
        TEventMsg msg;
        if (!NextEvent(msg) || !Playing())
            return;
        if (IsKeyMessage(msg.Message) && !KeyWindowReady(msg.Hwnd)) {
            // A timer of its own each time: one whose slot is still running is not fired again.
            FStepPosted = true;
            QTimer::singleShot(KeyWindowPoll, this, [this] {
                FStepPosted = false;
                PlayStep();
            });
            return;
        }
        // The next step is asked for before this event goes, so that nothing waits for its
        // handling to return.
        PostStep();
        const uint64_t playback = FPlayback;
        FGiving = true;
        struct TDelivering {
            int& Count;
            explicit TDelivering(int& C) : Count(C) { ++Count; }
            ~TDelivering() { --Count; }
            TDelivering(const TDelivering&) = delete;
            TDelivering& operator=(const TDelivering&) = delete;
        } delivering(FDelivering);
        Deliver(msg);
        if (FGiving && playback == FPlayback) {
            FGiving = false;
            SkipEvent();
        }
    });
}

QWidget* QtInputJournal::WindowOf(uint32_t Hwnd)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && static_cast<uint32_t>(w->internalWinId() & 0xFFFFFFFFu) == Hwnd)
            return w;
    return nullptr;
}

bool QtInputJournal::KeyWindowReady(uint32_t Hwnd)
{
    // Keys go to the active window, and only there do its shortcuts act. Once a played key has
    // closed a dialog (or opened one), the window system hands the focus on a moment later; the
    // user's next key came after that while recording, and the played one waits for it too. When
    // the window system does not (the user went to another program), the keys go on without.
    QWidget* target = QApplication::activePopupWidget() ? nullptr : KeyTarget(Hwnd);
    if (!target || target->window() == QApplication::activeWindow()) {
        FKeyWait.invalidate();
        FKeyWaitInVain = false;
        return true;
    }
    if (FKeyWaitInVain)
        return true;
    if (!FKeyWait.isValid()) {
        FKeyWait.start();
        target->window()->activateWindow();
    }
    if (FKeyWait.elapsed() < KeyWindowWait)
        return false;
    FKeyWait.invalidate();
    FKeyWaitInVain = true;
    return true;
}

QWidget* QtInputJournal::KeyTarget(uint32_t Hwnd)
{
    // Where the window system would send a key: the open popup (a menu), else the modal window
    // (which may not have the focus yet when it has only just been shown), else the focus widget.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    QWidget* focus = QApplication::focusWidget();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (focus && focus->window() == modal)
            return focus;
        return modal->focusWidget() ? modal->focusWidget() : modal;
    }
    if (focus)
        return focus;
    // No window of ours is active (the window system has not yet given the focus back after a
    // dialog closed): the key goes where the focus is in the window it went to while recording.
    QWidget* window = WindowOf(Hwnd);
    if (!window)
        window = QApplication::activeWindow();
    if (!window)
        return nullptr;
    return window->focusWidget() ? window->focusWidget() : window;
}

void QtInputJournal::Deliver(const TEventMsg& Msg)
{
    if (IsKeyMessage(Msg.Message))
        DeliverKey(Msg);
    else if (Msg.Message == WM_MOUSEWHEEL || Msg.Message == WM_MOUSEHWHEEL)
        DeliverWheel(Msg);
    else if (Msg.Message == WM_MOUSEMOVE || MessageButton(Msg.Message) != Qt::NoButton)
        DeliverMouse(Msg);
}

void QtInputJournal::DeliverKey(const TEventMsg& Msg)
{
    const uint16_t vk = static_cast<uint16_t>(Msg.ParamL & 0xFF);
    const bool down = IsKeyDown(Msg.Message);
    // The modifiers are what the played keys hold down, as the keyboard's state would be.
    const TShiftState bit = ModifierOf(vk);
    if (down)
        FPlayShift |= bit;
    bool keypad = false;
    const int qtKey = VirtualKeyToQtKey(vk, &keypad);
    if (qtKey != Qt::Key_unknown) {
        Qt::KeyboardModifiers modifiers = ShiftStateToQtModifiers(FPlayShift);
        if (keypad)
            modifiers |= Qt::KeypadModifier;
        QString text;
        if (const int c = KeyToChar(vk, FPlayShift); c >= 0)
            text = ToQString(std::string(1, static_cast<char>(c)));
        if (QWidget* target = KeyTarget(Msg.Hwnd)) {
            QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, modifiers, text);
            event.setTimestamp(PlayedStamp | Msg.Time);
            QCoreApplication::sendEvent(target, &event);
        }
    }
    if (!down)
        FPlayShift &= static_cast<TShiftState>(~bit);
    if (down)
        KeyDownTaken(vk);
}

void QtInputJournal::DeliverMouse(const TEventMsg& Msg)
{
    const QPoint global(static_cast<int32_t>(Msg.ParamL), static_cast<int32_t>(Msg.ParamH));
    const Qt::MouseButton button = Msg.Message == WM_MOUSEMOVE ? Qt::NoButton : MessageButton(Msg.Message);
    const bool down = Msg.Message == WM_LBUTTONDOWN || Msg.Message == WM_RBUTTONDOWN || Msg.Message == WM_MBUTTONDOWN;

    QEvent::Type type = QEvent::MouseMove;
    if (button != Qt::NoButton && down) {
        // Two presses of a button close in time and place are a double click, as the user's were.
        const bool twice = !FLastPressDouble && FLastPressMessage == Msg.Message &&
                           Msg.Time - FLastPressTime <= static_cast<uint32_t>(QApplication::doubleClickInterval()) &&
                           (global - FLastPressPos).manhattanLength() <= QApplication::startDragDistance();
        type = twice ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
        FLastPressMessage = Msg.Message;
        FLastPressTime = Msg.Time;
        FLastPressPos = global;
        FLastPressDouble = twice;
        FPlayButtons |= button;
    } else if (button != Qt::NoButton) {
        type = QEvent::MouseButtonRelease;
        FPlayButtons &= ~Qt::MouseButtons(button);
    }

    QWidget* target = nullptr;
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && FPressTarget)
        target = FPressTarget;
    if (!target)
        target = QWidget::mouseGrabber();
    if (!target)
        target = QApplication::widgetAt(global);
    if (!target)
        if (QWidget* window = WindowOf(Msg.Hwnd)) {
            QWidget* child = window->childAt(window->mapFromGlobal(global));
            target = child ? child : window;
        }
    if (!target)
        return;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        FPressTarget = target;

    const QPointF local = target->mapFromGlobal(QPointF(global));
    const QPointF scene = target->window()->mapFromGlobal(QPointF(global));
    const Qt::KeyboardModifiers modifiers = ShiftStateToQtModifiers(FPlayShift);
    QPointer<QWidget> receiver = target;
    QMouseEvent event(type, local, scene, QPointF(global), button, FPlayButtons, modifiers);
    event.setTimestamp(PlayedStamp | Msg.Time);
    QCoreApplication::sendEvent(target, &event);
    // On this desktop the window system's right-button press is followed by the request for a
    // context menu; a played one is too, so that a menu opened by it while recording opens again.
    if (receiver && type == QEvent::MouseButtonPress && button == Qt::RightButton) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, receiver->mapFromGlobal(global), global, modifiers);
        menu.setTimestamp(PlayedStamp | Msg.Time);
        QCoreApplication::sendEvent(receiver, &menu);
    }
    if (type == QEvent::MouseButtonRelease && FPlayButtons == Qt::NoButton)
        FPressTarget.clear();
}

void QtInputJournal::DeliverWheel(const TEventMsg& Msg)
{
    const QPoint global = UnpackPoint(Msg.ParamL);
    const int delta = static_cast<int32_t>(Msg.ParamH);
    const QPoint angle = Msg.Message == WM_MOUSEHWHEEL ? QPoint(delta, 0) : QPoint(0, delta);
    QWidget* target = QApplication::widgetAt(global);
    if (!target)
        if (QWidget* window = WindowOf(Msg.Hwnd)) {
            QWidget* child = window->childAt(window->mapFromGlobal(global));
            target = child ? child : window;
        }
    // A wheel turned outside an open popup goes nowhere, as the user's does.
    if (const QWidget* popup = QApplication::activePopupWidget(); popup && target && target->window() != popup)
        return;
    // Qt hands only the window system's wheel events on to the parents of a widget that leaves
    // them (a text field inside a scrolled area): a played one is handed on here.
    for (QPointer<QWidget> w = target; w;) {
        QWheelEvent event(w->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(), angle, FPlayButtons,
                          ShiftStateToQtModifiers(FPlayShift), Qt::NoScrollPhase, false);
        event.setTimestamp(PlayedStamp | Msg.Time);
        QCoreApplication::sendEvent(w, &event);
        if (!w || event.isAccepted() || w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation))
            break;
        w = w->parentWidget();
    }
}
