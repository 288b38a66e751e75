#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "highlighterbase/MethodChain.h"

namespace {

// A subscriber that writes its name into a shared log and then runs an optional action (which may
// change the chain that called it).
struct THandler : TObject {
    std::string Id;
    std::string* Log = nullptr;
    std::function<void()> Action;
    TObject* LastSender = nullptr;

    void Handle(TObject* Sender)
    {
        LastSender = Sender;
        *Log += (Log->empty() ? "" : " ") + Id;
        if (Action)
            Action();
    }
    // The same object with another code part.
    void Other(TObject*) { *Log += (Log->empty() ? "" : " ") + Id + "'"; }

    TNotifyEvent Event() { return TNotifyEvent::Bind<&THandler::Handle>(this); }
    TNotifyEvent OtherEvent() { return TNotifyEvent::Bind<&THandler::Other>(this); }
};

struct ChainFixture {
    TObject Owner;
    TNotifyEventChain Chain{&Owner};
    std::string Log;
    THandler A, B, C;

    ChainFixture()
    {
        for (auto [h, id] : {std::pair{&A, "a"}, {&B, "b"}, {&C, "c"}}) {
            h->Id = id;
            h->Log = &Log;
        }
    }
    std::string FireLog()
    {
        Log.clear();
        Chain.Fire();
        return Log;
    }
};

}  // namespace

TEST(MethodChain, FiresEveryAdditionInOrderWithTheChainsSender)
{
    ChainFixture f;
    EXPECT_EQ(f.FireLog(), "");  // an empty chain does nothing

    f.Chain.Add(f.A.Event());
    f.Chain.Add(f.B.Event());
    f.Chain.Add(f.A.Event());  // a second addition is a second call
    EXPECT_EQ(f.FireLog(), "a b a");
    EXPECT_EQ(f.A.LastSender, &f.Owner);
    EXPECT_EQ(f.B.LastSender, &f.Owner);
}

TEST(MethodChain, RemoveTakesOutEveryOccurrenceOfTheSameCodeAndData)
{
    ChainFixture f;
    f.Chain.Add(f.A.Event());
    f.Chain.Add(f.B.Event());
    f.Chain.Add(f.A.OtherEvent());  // same data, other code
    f.Chain.Add(f.A.Event());
    ASSERT_EQ(f.FireLog(), "a b a' a");

    f.Chain.Remove(f.C.Event());  // never added: nothing changes
    EXPECT_EQ(f.Chain.Count(), 4);
    f.Chain.Remove(f.A.Event());
    EXPECT_EQ(f.FireLog(), "b a'");
    f.Chain.Remove(f.A.OtherEvent());
    EXPECT_EQ(f.FireLog(), "b");
}

TEST(MethodChain, UnassignedHandlerRaisesAndLeavesTheListAlone)
{
    ChainFixture f;
    f.Chain.Add(f.A.Event());
    try {
        f.Chain.Add(TNotifyEvent());
        FAIL() << "Add accepted an unassigned handler";
    } catch (const EMethodChain& e) {
        EXPECT_EQ(e.Message(), "TNotifyEventChain.Entry : the parameter `AEvent' must be specified.");
    }
    try {
        f.Chain.Remove(TNotifyEvent());
        FAIL() << "Remove accepted an unassigned handler";
    } catch (const EMethodChain& e) {
        EXPECT_EQ(e.Message(), "TNotifyEventChain.Remove: the parameter `AEvent' must be specified.");
    }
    EXPECT_EQ(f.FireLog(), "a");
}

// Subscribers hook and unhook themselves and others from inside a handler (an editor that drops
// its highlighter while it is being notified). Added handlers run in the same firing; removed ones
// are not called any more; no handler that stays in the chain misses its call.
TEST(MethodChain, HandlersThatChangeTheChainWhileItFires)
{
    struct Case {
        const char* name;
        std::function<void(ChainFixture&)> arrange;  // a, b, c are added after it, in that order
        const char* first;                            // log of the first firing
        const char* second;                           // and of the next one
    };
    const Case cases[] = {
        {"a adds c once",
         [](ChainFixture& f) {
             f.A.Action = [&f] {
                 f.Chain.Add(f.C.Event());
                 f.A.Action = nullptr;
             };
         },
         "a b c c", "a b c c"},
        {"a removes itself",
         [](ChainFixture& f) { f.A.Action = [&f] { f.Chain.Remove(f.A.Event()); }; }, "a b c", "b c"},
        {"b removes a, which already ran",
         [](ChainFixture& f) { f.B.Action = [&f] { f.Chain.Remove(f.A.Event()); }; }, "a b c", "b c"},
        {"a removes b, which has not run yet",
         [](ChainFixture& f) { f.A.Action = [&f] { f.Chain.Remove(f.B.Event()); }; }, "a c", "a c"},
        {"b removes everyone",
         [](ChainFixture& f) {
             f.B.Action = [&f] {
                 for (THandler* h : {&f.A, &f.B, &f.C})
                     f.Chain.Remove(h->Event());
             };
         },
         "a b", ""},
        {"a fires the chain again, where b removes itself",
         [](ChainFixture& f) {
             f.A.Action = [&f] {
                 f.A.Action = nullptr;
                 f.B.Action = [&f] { f.Chain.Remove(f.B.Event()); };
                 f.Chain.Fire();
             };
         },
         "a a b c c", "a c"},
        {"c removes a and b, which both ran",
         [](ChainFixture& f) {
             f.C.Action = [&f] {
                 f.Chain.Remove(f.A.Event());
                 f.Chain.Remove(f.B.Event());
                 f.C.Action = nullptr;
             };
         },
         "a b c", "c"},
    };
    for (const Case& c : cases) {
        ChainFixture f;
        c.arrange(f);
        for (THandler* h : {&f.A, &f.B, &f.C})
            f.Chain.Add(h->Event());
        EXPECT_EQ(f.FireLog(), c.first) << c.name;
        EXPECT_EQ(f.FireLog(), c.second) << c.name;
    }
}

// b raises; what happens next depends on the chain's exception event.
TEST(MethodChain, ExceptionInAHandler)
{
    enum class TMode { NoHandler, Continue, Stop, HandlerRaises };
    struct Case {
        TMode mode;
        const char* log;
        const char* escapes;  // message of the exception that leaves Fire, "" for none
    };
    for (const Case& c : std::initializer_list<Case>{
             {TMode::NoHandler, "a b", "boom"},
             {TMode::Continue, "a b c", ""},
             {TMode::Stop, "a b", ""},
             {TMode::HandlerRaises, "a b",
              "TNotifyEventChain.DoHandleException : MUST NOT occur any kind of exception in ExceptionHandler"},
         }) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ChainFixture f;
        for (THandler* h : {&f.A, &f.B, &f.C})
            f.Chain.Add(h->Event());
        f.B.Action = [] { throw EConvertError("boom"); };

        struct TExceptionSink {
            TMode Mode;
            TObject* Sender = nullptr;
            std::string Message;
            bool DoContinueOnEntry = false;
            void Handle(TObject* S, const Exception& E, bool& DoContinue)
            {
                Sender = S;
                Message = E.Message();
                DoContinueOnEntry = DoContinue;
                if (Mode == TMode::Stop)
                    DoContinue = false;
                if (Mode == TMode::HandlerRaises)
                    throw Exception("inner");
            }
        } sink;
        sink.Mode = c.mode;
        if (c.mode != TMode::NoHandler)
            f.Chain.OnException = TExceptionEvent::Bind<&TExceptionSink::Handle>(&sink);

        std::string escaped;
        f.Log.clear();
        try {
            f.Chain.Fire();
        } catch (const EConvertError& e) {
            escaped = e.Message();  // re-raised as it was, class included
        } catch (const EMethodChain& e) {
            escaped = e.Message();
        }
        EXPECT_EQ(f.Log, c.log);
        EXPECT_EQ(escaped, c.escapes);
        if (c.mode != TMode::NoHandler) {
            EXPECT_EQ(sink.Sender, &f.Chain);
            EXPECT_EQ(sink.Message, "boom");
            EXPECT_TRUE(sink.DoContinueOnEntry);
        }
    }
}

TEST(MethodChain, RaisingHandlerLeavesTheChainUsable)
{
    ChainFixture f;
    f.Chain.Add(f.A.Event());
    f.Chain.Add(f.B.Event());
    f.A.Action = [&f] {
        f.Chain.Remove(f.A.Event());
        throw Exception("once");
    };
    EXPECT_THROW(f.Chain.Fire(), Exception);
    // The firing that was cut short left no trace: the next one sees the list as it now is.
    EXPECT_EQ(f.FireLog(), "b");
    f.Chain.Add(f.C.Event());
    f.Chain.Remove(f.B.Event());
    EXPECT_EQ(f.FireLog(), "c");
}
