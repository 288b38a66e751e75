/*
 * Checks how one program start finds the window of another and hands it text. A
 * TWindowMessageServer publishes a class name and a handler, QtWindowMessages lists such windows
 * and sends to them with a time-out, and text travels as an atom that the sender adds and the
 * handler looks up. The remaining tests cover the start lock and the length limits on class and
 * atom names. An atom has to stay alive until the send that carries it has returned.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <mutex>
#include <thread>

#include "platform/WindowMessages.h"
#include "platform/qt/QtWindowMessages.h"
#include "support/WhileServing.h"

TEST(QtWindowMessages, APublishedWindowIsFoundAndAnswersWithTheSendersAtoms)
{
    std::string received;
    uint32_t seen = 0;
    // The handler writes to received and seen by reference, so both are declared before the server
    // and outlive it.
    TWindowMessageServer server("TfrmEditor", [&](uint32_t Msg, uintptr_t WParam, intptr_t) -> intptr_t {
        seen = Msg;
        if (Msg == 0)
            return 0x123469;
        // The atom sits in the low 16 bits of WParam.
        received = GlobalGetAtomName(static_cast<TAtom>(WParam & 0xFFFF), 260);
        return 0;
    });
    ASSERT_TRUE(server.Listening());
    QtWindowMessages messages;

    // handover starts at -1 so that the expected 0 can only come from an answer.
    intptr_t probe = 0, handover = -1;
    bool found = false;
    WhileServing([&] {
        for (const TWindowRef& w : messages.EnumWindows()) {
            if (!ClassNameMatches(w.ClassName, "TfrmEditor", 30))
                continue;
            found = true;
            messages.SendMessage(w, 0, 0, 0, probe, 5000);
            const TAtom atom = GlobalAddAtom("/tmp/some page.html");
            messages.SendMessage(w, 0x401, atom, 0, handover, 5000);
            // Deleted only after SendMessage is back, since the handler reads the name during the
            // call.
            GlobalDeleteAtom(atom);
        }
    });
    EXPECT_TRUE(found);
    EXPECT_EQ(probe, 0x123469);
    EXPECT_EQ(seen, 0x401u);
    EXPECT_EQ(received, "/tmp/some page.html");
    EXPECT_EQ(handover, 0);
}

TEST(QtWindowMessages, AWindowThatDoesNotAnswerInTimeIsNotWaitedForForever)
{
    // A published window whose handler takes longer than the sender waits.
    TWindowMessageServer server("TfrmEditor", [](uint32_t, uintptr_t, intptr_t) -> intptr_t {
        QThread::msleep(1500);
        return 1;
    });
    QtWindowMessages messages;
    // Built from the server's address, so this test does not depend on enumeration.
    TWindowRef window{"TfrmEditor", server.Address()};
    intptr_t result = 0;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(messages.SendMessage(window, 0, 0, 0, result, 300));
    // A send that waited for the handler would need about 1500 ms; one that stops at its 300 ms
    // limit stays well below 1400.
    EXPECT_LT(clock.elapsed(), 1400);
}

// The window's own thread may be busy for a long time (here: this thread, which sends and serves
// nothing); the window still answers at once, and the sender's atom arrives whole, however long.
TEST(QtWindowMessages, AWindowAnswersWhileItsThreadIsBusy)
{
    // Guards received, which the handler fills while the test's own thread is blocked in a send.
    std::mutex mutex;
    std::vector<std::string> received;
    TWindowMessageServer server("TfrmEditor", [&](uint32_t Msg, uintptr_t WParam, intptr_t) -> intptr_t {
        if (Msg == 0)
            return 0x123469;
        std::lock_guard lock(mutex);
        received.push_back(GlobalGetAtomName(static_cast<TAtom>(WParam & 0xFFFF)));
        return 0;
    });
    ASSERT_TRUE(server.Listening());
    QtWindowMessages messages;
    const std::vector<TWindowRef> windows = messages.EnumWindows();
    // Exactly one window also means that no server of an earlier test is still listed.
    ASSERT_EQ(windows.size(), 1u);
    QElapsedTimer clock;
    clock.start();
    intptr_t probe = 0, handover = -1;
    EXPECT_TRUE(messages.SendMessage(windows[0], 0, 0, 0, probe, 5000));
    EXPECT_EQ(probe, 0x123469);
    // 1 + 300 + 1 + 200 + 5 = 507 characters, well over the 259 that a 260-character buffer would
    // leave.
    const std::string longPath = "/" + std::string(300, 'p') + "/" + std::string(200, 'q') + ".html";
    const TAtom atom = GlobalAddAtom(longPath);
    EXPECT_TRUE(messages.SendMessage(windows[0], 0x401, atom, 0, handover, 5000));
    GlobalDeleteAtom(atom);
    EXPECT_LT(clock.elapsed(), 2000);
    std::lock_guard lock(mutex);
    // The probe returns before the push, so one handover leaves one entry.
    EXPECT_EQ(received, std::vector<std::string>{longPath});
}

// Starts at the same moment take turns: a second holder waits until the first lets go, and gives
// up after its time-out rather than wait for ever.
TEST(WindowMessages, TheStartLockIsHeldByOneStartAtATime)
{
    const std::string name = QtWindowMessages::StartLockFileName();
    TStartLock first(name, 1000);
    ASSERT_TRUE(first.Locked());
    QElapsedTimer clock;
    clock.start();
    {
        TStartLock second(name, 300);
        EXPECT_FALSE(second.Locked());
        EXPECT_GE(clock.elapsed(), 250);
        EXPECT_LT(clock.elapsed(), 3000);
    }
    // A plain bool is enough: it is read only after join(), which orders the thread's write before
    // the read.
    bool gotIt = false;
    std::thread later([&] {
        TStartLock third(name, 5000);
        gotIt = third.Locked();
    });
    // Gives the thread time to meet the held lock; its 5000 ms limit is far longer than this
    // pause.
    QThread::msleep(200);
    first.Release();
    later.join();
    EXPECT_TRUE(gotIt) << "the lock passes on when its holder lets go";
    // Enumerating the windows does not take the lock file for a window gone stale.
    QtWindowMessages().EnumWindows();
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(name)));
}

// The limit of 30 counts the terminating null, which leaves 29 characters. Case is ignored, but
// the whole name must agree: "TfrmEditor2" fails although it begins with the wanted name.
TEST(WindowMessages, ClassNameTestReadsAtMost29Characters)
{
    struct Case {
        const char* name;
        bool match;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"TfrmEditor", true},
             {"TFRMEDITOR", true},
             {"tfrmeditor", true},
             {"TfrmEditor2", false},
             {"TfrmEditorXXXXXXXXXXXXXXXXXXXXXXXX", false},
         })
        EXPECT_EQ(ClassNameMatches(c.name, "TfrmEditor", 30), c.match) << c.name;
}

TEST(WindowMessages, AtomNamesAreCutToTheReceiversBuffer)
{
    const std::string longName(400, 'x');
    const TAtom atom = GlobalAddAtom(longName);
    // 260 includes the terminating null, so 259 of the 400 characters come back.
    EXPECT_EQ(GlobalGetAtomName(atom, 260).size(), 259u);
    EXPECT_EQ(GlobalGetAtomName(atom), longName) << "read without a buffer, the name is whole";
    GlobalDeleteAtom(atom);
    EXPECT_EQ(GlobalGetAtomName(atom, 260), "");
}
