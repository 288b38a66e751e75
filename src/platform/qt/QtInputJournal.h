#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <cstdint>

#include "platform/InputJournal.h"
#include "platform/KeyCodes.h"

class QWidget;

// The input journal on Qt, for the program's own windows. One application-wide event filter sees
// every key, mouse and wheel event before its receiver does: it records them, and during a
// playback it swallows the user's real input, shortcuts included (watching for the cancel key).
// One posted step per turn of the event loop plays one event, handing it to the window that would
// get it: keys to the focus widget (of the modal window, when one is up), the mouse and the wheel
// to the widget under the pointer (or the one that took the button press). Each step posts the
// next before it hands its event over, so that a played event that opens a window with a loop of
// its own (a modal dialog, a message box, a menu) is followed by the next ones inside that loop.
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
    void SetRecordHook(TJournalProc Proc) override;

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void PlaybackChanged() override;

private:
    // The event in the journal's terms; false for an event that is not journalled input. A wheel
    // turned both ways at once gives a second event in Also (its Message 0 when there is none).
    bool Translate(QObject* Receiver, QEvent* Event, TEventMsg& Msg, TEventMsg& Also) const;
    // Whether Msg is the press or release last taken in, delivered once more.
    bool SeenBefore(QObject* Receiver, const TEventMsg& Msg, QEvent* Event);
    // Records the presses and releases of Shift, Ctrl and Alt the records lack before Msg.
    void RecordModifiers(QEvent* Event, const TEventMsg& Msg);
    // Whether an event the filter sees during a playback is a played one (or made from one).
    bool IsPlayed(QEvent* Event) const;
    void WatchCancelKey(QEvent* Event);
    void PostStep();
    void PlayStep();
    // Whether the window a played key goes to is the active one, as it was when the key was
    // recorded; asks for it and waits a while when not.
    bool KeyWindowReady(uint32_t Hwnd);
    void Deliver(const TEventMsg& Msg);
    void DeliverKey(const TEventMsg& Msg);
    void DeliverMouse(const TEventMsg& Msg);
    void DeliverWheel(const TEventMsg& Msg);
    static QWidget* WindowOf(uint32_t Hwnd);
    static QWidget* KeyTarget(uint32_t Hwnd);

    bool FStepPosted = false;
    int FDelivering = 0;
    // The event handed over last is still being handled (it opened a loop of its own): the next
    // step tells the playback it has been given.
    bool FGiving = false;
    // Counts the playbacks, so that a step that comes back from a long delivery knows whether the
    // playback it belongs to still runs.
    uint64_t FPlayback = 0;
    // Since when a played key waits for its window, and whether the last wait was in vain.
    QElapsedTimer FKeyWait;
    bool FKeyWaitInVain = false;

    // The last event taken in, and the time stamp its window system gave it.
    TEventMsg FLast;
    quint64 FLastTimestamp = 0;
    bool FHaveLast = false;

    // The cancel key: held now, and pressed since the last question.
    bool FCancelDown = false;
    bool FCancelPressed = false;

    // What the recorded presses and releases hold down.
    TShiftState FRecordShift = 0;

    // What the played events hold down, and where the last button went.
    TShiftState FPlayShift = 0;
    Qt::MouseButtons FPlayButtons;
    QPointer<QWidget> FPressTarget;
    uint32_t FLastPressMessage = 0;
    uint32_t FLastPressTime = 0;
    QPoint FLastPressPos;
    bool FLastPressDouble = false;
};
