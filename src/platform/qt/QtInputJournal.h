#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <cstdint>

#include "platform/InputJournal.h"
#include "platform/KeyCodes.h"

class QWidget;

// The input journal on Qt, for the program's own windows. One application-wide event filter sees
// every key and mouse event before its receiver does: it records them, and during a playback it
// swallows the user's real input (watching for the cancel key). A zero-time timer plays one event
// per turn of the event loop, handing it to the window that would get it: keys to the focus
// widget, the mouse to the widget under the pointer (or the one that took the button press).
//
// One press reaches the filter several times (the window, then the widget and its parents, and a
// shortcut's key first as a shortcut override): it is taken once, from the first of them.
class QtInputJournal : public QObject, public TInputJournalBase {
public:
    QtInputJournal();
    ~QtInputJournal() override;
    QtInputJournal(const QtInputJournal&) = delete;
    QtInputJournal& operator=(const QtInputJournal&) = delete;

    bool CancelKeyPressed() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void PlaybackChanged() override;

private:
    // The event in the journal's terms; false for an event that is not journalled input.
    bool Translate(QObject* Receiver, QEvent* Event, TEventMsg& Msg) const;
    // Whether Msg is the press or release last taken in, delivered once more.
    bool SeenBefore(const TEventMsg& Msg, QEvent* Event);
    void WatchCancelKey(QEvent* Event);
    void PlayStep();
    void Deliver(const TEventMsg& Msg);
    void DeliverKey(const TEventMsg& Msg);
    void DeliverMouse(const TEventMsg& Msg);
    static QWidget* WindowOf(uint32_t Hwnd);

    QTimer FTimer;
    int FDelivering = 0;
    bool FSkipPending = false;

    // The last event taken in, and the time stamp its window system gave it.
    TEventMsg FLast;
    quint64 FLastTimestamp = 0;
    bool FHaveLast = false;

    // The cancel key: held now, and pressed since the last question.
    bool FCancelDown = false;
    bool FCancelPressed = false;

    // What the played events hold down, and where the last button went.
    TShiftState FPlayShift = 0;
    Qt::MouseButtons FPlayButtons;
    QPointer<QWidget> FPressTarget;
    uint32_t FLastPressMessage = 0;
    uint32_t FLastPressTime = 0;
    QPoint FLastPressPos;
    bool FLastPressDouble = false;
};
