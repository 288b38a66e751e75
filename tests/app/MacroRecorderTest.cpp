#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/MacroRecorder.h"
#include "platform/AppPaths.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/KeyCodes.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedInputJournal.h"
#include "support/TestSandbox.h"

namespace {

std::string Records(const std::vector<TEventMsg>& Events)
{
    std::string bytes(Events.size() * MacroRecordSize, '\0');
    for (size_t i = 0; i < Events.size(); ++i)
        EncodeEventMsg(Events[i], bytes.data() + i * MacroRecordSize);
    return bytes;
}

std::vector<TEventMsg> Decode(const std::string& Bytes)
{
    std::vector<TEventMsg> events;
    for (size_t at = 0; at + MacroRecordSize <= Bytes.size(); at += MacroRecordSize)
        events.push_back(DecodeEventMsg(Bytes.data() + at));
    return events;
}

TEventMsg Key(uint32_t Message, uint16_t Vk, uint32_t Time = 0) { return {Message, Vk, 1, Time, 0x51}; }

// The callbacks, as the order they ran in.
struct TCalls {
    std::vector<std::string> Log;
    TMacroCallback Callback(const char* Name)
    {
        return [this, Name] { Log.emplace_back(Name); };
    }
};

class MacroRecorder : public testing::Test {
protected:
    void TearDown() override
    {
        AbandonMacro();
        EXPECT_FALSE(Journal.Recording());
        EXPECT_FALSE(Journal.Playing());
    }
    std::string Name() const { return TestSandbox::Folder() + "m"; }
    void StartRecording() { RecordMacro(Name(), Calls.Callback("record ended"), Calls.Callback("record cancelled")); }
    void StartPlaying(const std::string& Bytes)
    {
        TestSandbox::WriteFile("m.mcr", Bytes);
        PlayMacro(Name(), Calls.Callback("play ended"), Calls.Callback("play cancelled"));
    }
    std::string Written() { return ReadFileBytes(Name() + ".mcr"); }

    ScriptedInputJournal Journal;
    ScriptedDialogs Dialogs;
    TCalls Calls;
};

}  // namespace

// The record is the five fields, each 32 bits little-endian, in the order of the file.
TEST(MacroRecordCodec, FieldsAreLittleEndianInFileOrder)
{
    const TEventMsg e{0x0100, 0x1E41, 0x8001, 0x01020304, 0xFFFFFFFE};
    char bytes[MacroRecordSize];
    EncodeEventMsg(e, bytes);
    const unsigned char want[MacroRecordSize] = {0x00, 0x01, 0, 0, 0x41, 0x1E, 0, 0, 0x01, 0x80, 0, 0,
                                                 0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF};
    for (size_t i = 0; i < MacroRecordSize; ++i)
        EXPECT_EQ(static_cast<unsigned char>(bytes[i]), want[i]) << "byte " << i;
    for (const TEventMsg& c : {e, TEventMsg{}, TEventMsg{0xFFFFFFFF, 0x80000000, 0x7FFFFFFF, 1, 0x80}}) {
        EncodeEventMsg(c, bytes);
        EXPECT_EQ(DecodeEventMsg(bytes), c);
    }
}

TEST(MacroRecordCodec, TheFileNameGetsTheMacroExtension)
{
    struct Case {
        const char* Name;
        const char* Want;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"/a/default", "/a/default.mcr"},
             {"/a/keys.txt", "/a/keys.mcr"},
             {"/a/keys.mcr", "/a/keys.mcr"},
             {"/home/u/.local/default", "/home/u/.local/default.mcr"},
             {"/a.b/c", "/a.b/c.mcr"},
         }) {
        EXPECT_EQ(MacroFileName(c.Name), c.Want) << c.Name;
    }
}

// The file holds every event, its time counted from the start; stopping by hand runs no callback.
TEST_F(MacroRecorder, ARecordingWritesItsEventsWithTimesFromTheStart)
{
    Journal.Clock = 5000;
    StartRecording();
    EXPECT_TRUE(MacroRecording());
    EXPECT_TRUE(Journal.Recording());
    EXPECT_FALSE(FileExists(Name() + ".mcr")) << "nothing is written before the end";
    Journal.Clock = 5003;
    Journal.KeyDown('A');
    Journal.Clock = 5040;
    Journal.KeyUp('A');
    Journal.Clock = 5100;
    Journal.Input({WM_LBUTTONDOWN, 120, 64, 0, 7});
    StopRecording();

    EXPECT_FALSE(MacroRecording());
    EXPECT_FALSE(Journal.Recording());
    EXPECT_EQ(Decode(Written()), (std::vector<TEventMsg>{{WM_KEYDOWN, 'A', 1, 3, 0},
                                                         {WM_KEYUP, 'A', 1, 40, 0},
                                                         {WM_LBUTTONDOWN, 120, 64, 100, 7}}));
    EXPECT_TRUE(Calls.Log.empty());
    StopRecording();  // nothing runs any more
    EXPECT_TRUE(Calls.Log.empty());
}

// Ctrl+Break ends a recording normally (the key itself is the last event); the system cancelling
// journaling ends it as cancelled, with a beep; both write what was recorded.
TEST_F(MacroRecorder, CtrlBreakAndTheSystemsCancellationEndARecording)
{
    StartRecording();
    Journal.KeyDown(VK_CONTROL);
    Journal.KeyDown(VK_CANCEL);
    EXPECT_FALSE(MacroRecording());
    EXPECT_EQ(Calls.Log, std::vector<std::string>{"record ended"});
    EXPECT_EQ(Decode(Written()).size(), 2u);
    EXPECT_TRUE(Dialogs.Calls().empty());

    Calls.Log.clear();
    StartRecording();
    Journal.KeyDown('X');
    Journal.CancelJournal();
    EXPECT_FALSE(MacroRecording());
    EXPECT_EQ(Calls.Log, std::vector<std::string>{"record cancelled"});
    EXPECT_EQ(Decode(Written()), (std::vector<TEventMsg>{{WM_KEYDOWN, 'X', 1, 0, 0}}));
    EXPECT_EQ(Dialogs.Calls(), std::vector<std::string>{"beep 0"});
}

TEST_F(MacroRecorder, ASystemModalWindowLeavesAGap)
{
    StartRecording();
    Journal.KeyDown('A');
    Journal.SystemModal(true);
    Journal.KeyDown('B');
    Journal.KeyDown(VK_CANCEL);  // no recording to stop while paused
    EXPECT_TRUE(Calls.Log.empty());
    Journal.SystemModal(false);
    Journal.KeyDown('C');
    StopRecording();
    std::vector<uint32_t> keys;
    for (const TEventMsg& e : Decode(Written()))
        keys.push_back(e.ParamL);
    EXPECT_EQ(keys, (std::vector<uint32_t>{'A', 'C'}));
}

// The 100001st event stops the recording: 100000 are written, the user is told.
TEST_F(MacroRecorder, TheCapacityLimitStopsTheRecording)
{
    StartRecording();
    for (int i = 0; i < MacroCapacity; ++i)
        Journal.Input(Key(WM_KEYUP, 'A'));
    EXPECT_TRUE(MacroRecording());
    EXPECT_TRUE(Calls.Log.empty());
    Journal.Input(Key(WM_KEYUP, 'B'));
    EXPECT_FALSE(MacroRecording());
    EXPECT_EQ(Calls.Log, std::vector<std::string>{"record ended"});
    const std::string written = Written();
    EXPECT_EQ(written.size(), static_cast<size_t>(MacroCapacity) * MacroRecordSize);
    EXPECT_EQ(DecodeEventMsg(written.data() + written.size() - MacroRecordSize).ParamL, 'A');
    EXPECT_EQ(Dialogs.Calls(), (std::vector<std::string>{
                                   "beep 0",
                                   "message \"Warning\" \"You have reached the maximum recording capacity!\r"
                                   "Recording has stopped.\" 48"}));
}

// A recording whose file could not be written at the end is refused before it starts.
TEST_F(MacroRecorder, AnUnwritableMacroFileRefusesTheRecordingAtOnce)
{
    // A regular file where folders would have to be: nobody, root included, can write below it.
    const std::string blocker = TestSandbox::WriteFile("blocker", "x");
    for (const std::string& name : {blocker + "/sub/m", blocker + "/m"}) {
        EXPECT_THROW(RecordMacro(name, Calls.Callback("record ended"), nullptr), EFCreateError) << name;
        EXPECT_FALSE(MacroRecording());
        EXPECT_FALSE(Journal.Recording());
    }
    try {
        RecordMacro(blocker + "/m", nullptr, nullptr);
    } catch (const EFCreateError& E) {
        EXPECT_NE(E.Message().find("Cannot record a macro"), std::string::npos) << E.Message();
        EXPECT_NE(E.Message().find(blocker + "/m.mcr"), std::string::npos) << E.Message();
    }
    EXPECT_TRUE(Calls.Log.empty());
}

// Beside an executable whose folder cannot be written, the macro goes to the user's folder, as the
// program's other files do, and is played from there.
TEST_F(MacroRecorder, BesideAnUnwritableExecutableTheUserFolderHoldsTheMacro)
{
    const std::string blocker = TestSandbox::WriteFile("blocker", "x");
    AppPaths::SetExeName(blocker + "/app/orvane");
    const std::string name = AppPaths::ExeFolder() + "default";
    RecordMacro(name, nullptr, nullptr);
    Journal.KeyDown('Q');
    Journal.KeyDown('R');
    StopRecording();
    EXPECT_EQ(Decode(ReadFileBytes(AppPaths::UserConfigFolder() + "default.mcr")).size(), 2u);
    PlayMacro(name, Calls.Callback("play ended"), nullptr);
    EXPECT_EQ(Journal.PlayAll().size(), 1u);
    EXPECT_EQ(Calls.Log, std::vector<std::string>{"play ended"});
}

// Every event but the last is played, each at the playback's start plus its recorded time; a file
// cut short plays the whole records it has, an empty one ends at once.
TEST_F(MacroRecorder, PlaybackGivesAllButTheLastEvent)
{
    struct Case {
        size_t Bytes;
        size_t Played;
    };
    std::vector<TEventMsg> ten;
    for (uint32_t i = 0; i < 10; ++i)
        ten.push_back(Key(WM_KEYDOWN, static_cast<uint16_t>('A' + i), i * 10));
    const std::string file = Records(ten);
    for (const Case& c : std::initializer_list<Case>{{200, 9}, {20, 1}, {0, 0}, {45, 1}, {199, 8}, {19, 0}}) {
        Calls.Log.clear();
        Journal.Clock = 7000;
        StartPlaying(file.substr(0, c.Bytes));
        EXPECT_TRUE(MacroPlaying());
        Journal.Clock = 9999;  // the times are the start's, not the clock's now
        const std::vector<TEventMsg> played = Journal.PlayAll();
        ASSERT_EQ(played.size(), c.Played) << c.Bytes << " bytes";
        for (size_t i = 0; i < played.size(); ++i) {
            TEventMsg want = ten[i];
            want.Time += 7000;
            EXPECT_EQ(played[i], want) << c.Bytes << " bytes, event " << i;
        }
        EXPECT_EQ(Calls.Log, std::vector<std::string>{"play ended"}) << c.Bytes << " bytes";
        EXPECT_FALSE(MacroPlaying());
        EXPECT_FALSE(Journal.Playing());
    }
}

TEST_F(MacroRecorder, TheSameEventIsGivenUntilItIsSkipped)
{
    StartPlaying(Records({Key(WM_KEYDOWN, 'A'), Key(WM_KEYDOWN, 'B'), Key(WM_KEYDOWN, 'C')}));
    TEventMsg first, again;
    ASSERT_EQ(JournalPlaybackProc(HC_GETNEXT, &first), 0);
    ASSERT_EQ(JournalPlaybackProc(HC_GETNEXT, &again), 0);
    EXPECT_EQ(first, again);
    JournalPlaybackProc(HC_SKIP, nullptr);
    JournalPlaybackProc(HC_GETNEXT, &again);
    EXPECT_EQ(again.ParamL, 'B');
}

// Ctrl+Break, the system's cancellation and the end of a system-modal window each cancel a
// playback, whatever event is playing; hooks and buffer are gone before the callback runs.
TEST_F(MacroRecorder, APlaybackIsCancelledBetweenEvents)
{
    const std::string file =
        Records({Key(WM_KEYDOWN, 'A'), Key(WM_KEYDOWN, 'B'), Key(WM_KEYDOWN, 'C'), Key(WM_KEYDOWN, 'D')});

    Journal.PressCancelKey();  // before the start: does not count
    StartPlaying(file);
    ASSERT_TRUE(Journal.Step());
    Journal.PressCancelKey();
    TEventMsg given;
    ASSERT_TRUE(Journal.Step(&given));
    EXPECT_EQ(given.ParamL, 'B') << "the event playing is given, and its skip cancels";
    EXPECT_FALSE(Journal.Playing());
    EXPECT_FALSE(MacroPlaying());
    EXPECT_EQ(Calls.Log, std::vector<std::string>{"play cancelled"});

    Calls.Log.clear();
    StartPlaying(file);
    ASSERT_TRUE(Journal.Step());
    Journal.CancelJournal();
    EXPECT_FALSE(Journal.Playing());
    EXPECT_EQ(Calls.Log, std::vector<std::string>{"play cancelled"});

    Calls.Log.clear();
    StartPlaying(file);
    Journal.SystemModal(true);
    EXPECT_FALSE(MacroPlaying());
    EXPECT_TRUE(Journal.Playing()) << "the hooks stay until the window is gone";
    Journal.SystemModal(false);
    EXPECT_FALSE(Journal.Playing());
    EXPECT_EQ(Calls.Log, std::vector<std::string>{"play cancelled"});
}

// The end of a playback may start the next one from its callback.
TEST_F(MacroRecorder, TheEndCallbackMayPlayAgain)
{
    int rounds = 0;
    std::function<void()> again = [&] {
        if (++rounds < 3)
            PlayMacro(Name(), again, nullptr);
    };
    TestSandbox::WriteFile("m.mcr", Records({Key(WM_KEYDOWN, 'A'), Key(WM_KEYDOWN, 'B')}));
    PlayMacro(Name(), again, nullptr);
    EXPECT_EQ(Journal.PlayAll().size(), 3u);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(Journal.Playing());
}

TEST_F(MacroRecorder, AMissingFileIsReportedAndNothingStarts)
{
    try {
        PlayMacro(Name() + ".txt", Calls.Callback("play ended"), nullptr);
        FAIL() << "no exception";
    } catch (const ENoSuchMacro& E) {
        EXPECT_EQ(E.Message(), "File not found: " + Name() + ".mcr");
    }
    EXPECT_FALSE(MacroPlaying());
    EXPECT_FALSE(Journal.Playing());
    EXPECT_TRUE(Calls.Log.empty());
}
