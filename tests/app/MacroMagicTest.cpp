#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MacroMagic.h"
#include "app/MacroRecorder.h"
#include "platform/FileSystem.h"
#include "platform/KeyCodes.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedInputJournal.h"
#include "support/TestSandbox.h"

namespace {

class MacroMagic : public testing::Test {
protected:
    void SetUp() override
    {
        Macro = std::make_unique<TMacroMagic>();
        const std::pair<TMacroNotification*, const char*> events[] = {
            {&Macro->OnPlay, "play"},       {&Macro->OnPlayEnded, "play ended"},
            {&Macro->OnPlayCancelled, "play cancelled"}, {&Macro->OnRecord, "record"},
            {&Macro->OnRecordEnded, "record ended"},     {&Macro->OnRecordCancelled, "record cancelled"},
        };
        for (const auto& [event, name] : events)
            *event = [this, name = std::string(name)] { Log.push_back(name + " " + std::to_string(Macro->State())); };
    }
    void TearDown() override { Macro.reset(); }

    std::string Name() const { return TestSandbox::Folder() + "macro"; }
    // A recording of N key presses (N + 1 events: the last is the key that stopped it).
    void RecordKeys(int N)
    {
        Macro->SetMacroName(Name());
        Macro->Record();
        for (int i = 0; i < N; ++i)
            Journal.KeyDown(static_cast<uint16_t>('A' + i));
        Journal.KeyDown(VK_CANCEL);
    }
    std::vector<std::string> TakeLog() { return std::exchange(Log, {}); }

    ScriptedInputJournal Journal;
    ScriptedDialogs Dialogs;
    std::unique_ptr<TMacroMagic> Macro;
    std::vector<std::string> Log;
};

using TLog = std::vector<std::string>;

}  // namespace

// The name is taken in "no macro" and "ready" only, and only when it is new and not empty.
TEST_F(MacroMagic, TheNameMakesTheMacroReady)
{
    EXPECT_EQ(Macro->State(), TMacroMagic::msNoMacro);
    EXPECT_FALSE(Macro->LoopPlayback());
    Macro->SetMacroName("");
    EXPECT_EQ(Macro->State(), TMacroMagic::msNoMacro);
    Macro->Record();
    Macro->Play();
    Macro->Stop();
    EXPECT_EQ(Macro->State(), TMacroMagic::msNoMacro) << "nothing acts without a macro";
    EXPECT_FALSE(Journal.Recording());

    Macro->SetMacroName(Name());
    EXPECT_EQ(Macro->State(), TMacroMagic::msReady);
    Macro->SetMacroName("");
    EXPECT_EQ(Macro->MacroName(), Name());
    Macro->SetMacroName(Name() + "2");
    EXPECT_EQ(Macro->MacroName(), Name() + "2");
    EXPECT_TRUE(Log.empty());
}

// Every row of the state machine, with the notifications in order (each shows the state it saw).
TEST_F(MacroMagic, RecordStopAndPlayFollowTheStateMachine)
{
    Macro->SetMacroName(Name());
    Macro->Stop();
    EXPECT_TRUE(Log.empty()) << "Stop acts only while recording";

    Macro->Record();
    EXPECT_EQ(TakeLog(), TLog{"record 0"});
    Macro->SetMacroName(Name() + "other");
    Macro->Play();
    Macro->Record();
    EXPECT_EQ(Macro->MacroName(), Name()) << "the name stays while recording";
    EXPECT_TRUE(Log.empty());
    Journal.KeyDown('A');
    Journal.KeyDown('B');
    Macro->Stop();
    EXPECT_EQ(TakeLog(), TLog{"record ended 4"});
    EXPECT_EQ(ReadFileBytes(Name() + ".mcr").size(), 2 * MacroRecordSize);

    Macro->Play();
    EXPECT_EQ(TakeLog(), TLog{"play 1"});
    Macro->SetMacroName(Name() + "other");
    Macro->Record();
    Macro->Play();
    EXPECT_EQ(Macro->MacroName(), Name()) << "the name stays while playing";
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(Journal.PlayAll().size(), 1u);
    EXPECT_EQ(TakeLog(), TLog{"play ended 4"});

    // Ctrl+Break ends a recording normally; the system's cancellation as cancelled.
    RecordKeys(3);
    EXPECT_EQ(TakeLog(), (TLog{"record 0", "record ended 4"}));
    Macro->Record();
    Journal.CancelJournal();
    EXPECT_EQ(TakeLog(), (TLog{"record 0", "record cancelled 4"}));

    // Ctrl+Break and the system's cancellation end a playback as cancelled.
    RecordKeys(3);
    TakeLog();
    Macro->Play();
    Journal.Step();
    Journal.PressCancelKey();
    Journal.Step();
    EXPECT_EQ(TakeLog(), (TLog{"play 1", "play cancelled 4"}));
    Macro->Play();
    Journal.Step();
    Journal.CancelJournal();
    EXPECT_EQ(TakeLog(), (TLog{"play 1", "play cancelled 4"}));
    EXPECT_FALSE(Journal.Playing());
}

// A looping playback ends and starts again until it is cancelled.
TEST_F(MacroMagic, ALoopingPlaybackStartsAgainUntilCancelled)
{
    RecordKeys(2);
    TakeLog();
    Macro->SetLoopPlayback(true);
    Macro->Play();
    std::vector<uint32_t> keys;
    TEventMsg given;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(Journal.Step(&given));
        keys.push_back(given.ParamL);
    }
    EXPECT_EQ(keys, (std::vector<uint32_t>{'A', 'B', 'A', 'B', 'A', 'B'}));
    EXPECT_EQ(TakeLog(), (TLog{"play 1", "play ended 4", "play 1", "play ended 4", "play 1", "play ended 4", "play 1"}));
    Journal.PressCancelKey();
    Journal.Step();
    EXPECT_EQ(TakeLog(), TLog{"play cancelled 4"});
    EXPECT_FALSE(Journal.Playing());
}

// A macro whose file has gone: the error goes to the caller and the macro stays ready.
TEST_F(MacroMagic, PlayingAMissingFileRaisesAndStaysReady)
{
    Macro->SetMacroName(Name());
    EXPECT_THROW(Macro->Play(), ENoSuchMacro);
    EXPECT_EQ(Macro->State(), TMacroMagic::msReady);
    EXPECT_TRUE(Log.empty());
}

// A recording that cannot be written at its end is refused at its start.
TEST_F(MacroMagic, AnUnwritableNameRefusesTheRecording)
{
    Macro->SetMacroName(TestSandbox::WriteFile("blocker", "x") + "/macro");
    EXPECT_THROW(Macro->Record(), EFCreateError);
    EXPECT_EQ(Macro->State(), TMacroMagic::msReady);
    EXPECT_FALSE(Journal.Recording());
    EXPECT_TRUE(Log.empty());
}

// The component going while it records keeps what was recorded and leaves no hook behind.
TEST_F(MacroMagic, DestroyingTheComponentEndsWhatRuns)
{
    Macro->SetMacroName(Name());
    Macro->Record();
    Journal.KeyDown('A');
    Macro.reset();
    EXPECT_FALSE(Journal.Recording());
    EXPECT_EQ(ReadFileBytes(Name() + ".mcr").size(), MacroRecordSize);
    EXPECT_EQ(Log, TLog{"record 0"});

    Macro = std::make_unique<TMacroMagic>();
    Macro->SetMacroName(Name());
    Macro->Play();
    Macro.reset();
    EXPECT_FALSE(Journal.Playing());
    EXPECT_FALSE(MacroPlaying());
}
