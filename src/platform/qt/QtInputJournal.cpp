#include "QtInputJournal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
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
        return true;
    default:
        return false;
    }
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
    FTimer.setInterval(0);
    QObject::connect(&FTimer, &QTimer::timeout, this, [this] { PlayStep(); });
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
    FPlayShift = 0;
    FPlayButtons = Qt::NoButton;
    FPressTarget.clear();
    FLastPressMessage = 0;
    FSkipPending = false;
    if (Playing())
        FTimer.start();
    else
        FTimer.stop();
}

bool QtInputJournal::Translate(QObject* Receiver, QEvent* Event, TEventMsg& Msg) const
{
    Msg = {};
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
    default:
        return false;
    }
}

bool QtInputJournal::SeenBefore(const TEventMsg& Msg, QEvent* Event)
{
    // The window, the widget and the widget's parents get the same press in turn, with the same
    // time stamp; a second press of the same key comes after its release, or with a time stamp
    // of its own.
    const quint64 stamp = static_cast<QInputEvent*>(Event)->timestamp();
    const bool same = FHaveLast && FLast.Message == Msg.Message && FLastTimestamp == stamp &&
                      (IsKeyMessage(Msg.Message) ? (FLast.ParamL & 0xFF) == (Msg.ParamL & 0xFF)
                                                 : FLast.ParamL == Msg.ParamL && FLast.ParamH == Msg.ParamH);
    FLast = Msg;
    FLastTimestamp = stamp;
    FHaveLast = true;
    return same;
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
        // Our own events, and what Qt makes of them while they are handled, go through; the
        // user's input waits for the end of the playback, except the cancel key.
        if (FDelivering > 0 && !Event->spontaneous())
            return false;
        WatchCancelKey(Event);
        return true;
    }
    if (Event->type() == QEvent::Wheel)
        return false;
    TEventMsg msg;
    if (!Translate(Watched, Event, msg) || SeenBefore(msg, Event))
        return false;
    Safely([&] {
        Record(msg);
        if (IsKeyDown(msg.Message))
            KeyDownTaken(static_cast<uint16_t>(msg.ParamL & 0xFF));
    });
    return false;
}

void QtInputJournal::PlayStep()
{
    Safely([&] {
        // An event that opened a window of its own (a modal dialog) is still being handled: it has
        // been given, and the playback goes on inside that window.
        if (FSkipPending) {
            FSkipPending = false;
            SkipEvent();
        }
        TEventMsg msg;
        if (!NextEvent(msg) || !Playing())
            return;
        FSkipPending = true;
        ++FDelivering;
        try {
            Deliver(msg);
        } catch (...) {
            --FDelivering;
            throw;
        }
        --FDelivering;
        if (FSkipPending) {
            FSkipPending = false;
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

void QtInputJournal::Deliver(const TEventMsg& Msg)
{
    if (IsKeyMessage(Msg.Message))
        DeliverKey(Msg);
    else if (Msg.Message == WM_MOUSEMOVE || MessageButton(Msg.Message) != Qt::NoButton)
        DeliverMouse(Msg);
}

void QtInputJournal::DeliverKey(const TEventMsg& Msg)
{
    const uint16_t vk = static_cast<uint16_t>(Msg.ParamL & 0xFF);
    const bool down = IsKeyDown(Msg.Message);
    // The modifiers are what the played keys hold down, as the keyboard's state would be.
    TShiftState bit = 0;
    if (vk == VK_SHIFT)
        bit = ssShift;
    else if (vk == VK_CONTROL)
        bit = ssCtrl;
    else if (vk == VK_MENU)
        bit = ssAlt;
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
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        if (!target)
            target = WindowOf(Msg.Hwnd);
        if (target) {
            QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, modifiers, text);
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
    QMouseEvent event(type, local, scene, QPointF(global), button, FPlayButtons, ShiftStateToQtModifiers(FPlayShift));
    QCoreApplication::sendEvent(target, &event);
    if (type == QEvent::MouseButtonRelease && FPlayButtons == Qt::NoButton)
        FPressTarget.clear();
}
