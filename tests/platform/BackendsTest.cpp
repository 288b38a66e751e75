#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "editor/FontBackend.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/ScreenCursor.h"
#include "platform/ShellExecute.h"
#include "platform/WindowMessages.h"
#include "support/InProcessClipboard.h"
#include "support/RecordingShell.h"
#include "support/ScriptedDialogs.h"
#include "support/TestSandbox.h"

// The process-wide backends: a fake stands in for as long as it lives and then puts back the one
// it replaced, however fakes nest; and the sandbox gives every test the backends the test main
// installed, whatever the test before it left installed.

namespace {

struct TNoCursor : IScreenCursor {
    void SetCursor(TCursor) override {}
};

struct TNoWindows : IWindowMessages {
    std::vector<TWindowRef> EnumWindows() override { return {}; }
    bool SendMessage(const TWindowRef&, uint32_t, uintptr_t, intptr_t, intptr_t&, int) override { return false; }
};

}  // namespace

TEST(Backends, FakesPutBackWhatTheyReplaced)
{
    IDialogs* const dialogs = &Dialogs();
    IShellExecute* const shell = &ShellExecute();
    IClipboard* const clipboard = &Clipboard();
    {
        ScriptedDialogs outerDialogs;
        RecordingShell outerShell;
        InProcessClipboard outerClipboard;
        ClipboardSetText("outer");
        {
            ScriptedDialogs innerDialogs;
            RecordingShell innerShell;
            InProcessClipboard innerClipboard;
            EXPECT_EQ(&Dialogs(), &innerDialogs);
            EXPECT_EQ(&ShellExecute(), &innerShell);
            EXPECT_EQ(&Clipboard(), &innerClipboard);
            EXPECT_FALSE(ClipboardHasText()) << "a new clipboard starts empty";
            ShellExecuteOpen("inner.html");
        }
        EXPECT_EQ(&Dialogs(), &outerDialogs);
        EXPECT_EQ(&ShellExecute(), &outerShell);
        EXPECT_EQ(ClipboardGetText(), "outer");
        EXPECT_TRUE(outerShell.Opened.empty());
    }
    EXPECT_EQ(&Dialogs(), dialogs);
    EXPECT_EQ(&ShellExecute(), shell);
    EXPECT_EQ(&Clipboard(), clipboard);
}

// A test that installs backends and never puts them back (or whose fakes are gone while still
// installed) leaves nothing behind for the next one: each service is back to what the test found,
// and the built-in clipboard is empty again.
TEST(Backends, TheSandboxPutsBackWhatATestLeftInstalled)
{
    IClipboard* const clipboard = &Clipboard();
    IDialogs* const dialogs = &Dialogs();
    IShellExecute* const shell = &ShellExecute();
    IWindowMessages* const messages = &WindowMessages();
    IFontBackend* const fonts = &FontBackend();
    ClipboardSetText("left over");

    TMemoryClipboard leftClipboard;
    TNoCursor leftCursor;
    TNoWindows leftMessages;
    TFixedCellFontBackend leftFonts(5, 9);
    auto leftDialogs = std::make_unique<ScriptedDialogs>();
    auto leftShell = std::make_unique<RecordingShell>();
    SetClipboardBackend(&leftClipboard);
    SetScreenCursorBackend(&leftCursor);
    SetWindowMessagesBackend(&leftMessages);
    SetFontBackend(&leftFonts);

    // The end of one test and the start of the next, as the test main runs them.
    TestSandbox::Leave();
    TestSandbox::Enter();

    EXPECT_EQ(&Clipboard(), clipboard);
    EXPECT_FALSE(ClipboardHasText());
    EXPECT_EQ(&Dialogs(), dialogs);
    EXPECT_EQ(&ShellExecute(), shell);
    EXPECT_EQ(&WindowMessages(), messages);
    EXPECT_EQ(&FontBackend(), fonts);
    EXPECT_EQ(SetScreenCursorBackend(nullptr), nullptr) << "no cursor backend was installed before";
}
