#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "platform/WindowMessages.h"
#include "platform/qt/QtWindowMessages.h"
#include "support/WhileServing.h"

TEST(QtWindowMessages, APublishedWindowIsFoundAndAnswersWithTheSendersAtoms)
{
    std::string received;
    uint32_t seen = 0;
    TWindowMessageServer server("TfrmEditor", [&](uint32_t Msg, uintptr_t WParam, intptr_t) -> intptr_t {
        seen = Msg;
        if (Msg == 0)
            return 0x123469;
        received = GlobalGetAtomName(static_cast<TAtom>(WParam & 0xFFFF), 260);
        return 0;
    });
    ASSERT_TRUE(server.Listening());
    QtWindowMessages messages;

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
    // A published window whose thread never gets to answer.
    TWindowMessageServer server("TfrmEditor", [](uint32_t, uintptr_t, intptr_t) -> intptr_t { return 1; });
    QtWindowMessages messages;
    TWindowRef window{"TfrmEditor", server.Address()};
    intptr_t result = 0;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(messages.SendMessage(window, 0, 0, 0, result, 300));
    EXPECT_LT(clock.elapsed(), 3000);
}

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
    EXPECT_EQ(GlobalGetAtomName(atom, 260).size(), 259u);
    GlobalDeleteAtom(atom);
    EXPECT_EQ(GlobalGetAtomName(atom, 260), "");
}
