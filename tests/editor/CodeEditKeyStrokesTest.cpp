/*
 * Checks the editor's key map: the default bindings, lookup by one or two strokes, the translator
 * that turns key presses into commands, and the duplicate check in the shortcut setters. All cases
 * but the first start from a fixture that has the defaults at indexes 0 to 78 and two Ctrl+Q
 * bindings at 79 and 80, and they address bindings by these fixed indexes. A change in the default
 * order therefore breaks expectations well beyond the case that lists the map. The translator
 * holds the remembered stroke itself and gets the map passed in with each key press.
 */
#include <gtest/gtest.h>

#include <vector>

#include "editor/CodeEditKeyStrokes.h"

namespace {

// Each string holds the command and both strokes of a binding, so comparing two of these vectors
// checks content and order at once.
std::vector<std::string> DisplayNames(const TCodeEditKeyStrokes& K)
{
    std::vector<std::string> names;
    for (int i = 0; i < K.Count(); ++i)
        names.push_back(K.Items(i).DisplayName());
    return names;
}

constexpr TCodeEditorCommand ecQuickFind = ecUserFirst + 7; // stands for any two-stroke command

// The default map plus Ctrl+Q, F and Ctrl+Q, Shift+G as two-stroke bindings.
class KeyStrokesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This has to run before the two Add calls: it empties the collection, so bindings added
        // earlier would be lost.
        Keys.LoadDefaults();
        TCodeEditKeyStroke& k = Keys.Add();
        k.Command = ecQuickFind;
        k.SetShortCut(ShortCut('Q', ssCtrl));
        k.SetShortCut2(ShortCut('F', 0));
        TCodeEditKeyStroke& g = Keys.Add();
        g.Command = ecQuickFind + 1;
        // At this point the new binding is Ctrl+Q with an empty second stroke. That pair is free
        // only because the previous binding already has its F; setting both first strokes before
        // either second stroke would make this call raise EKeyError.
        g.SetShortCut(ShortCut('Q', ssCtrl));
        g.SetShortCut2(ShortCut('G', ssShift));
    }

    TCodeEditKeyStrokes Keys;
};

} // namespace

TEST(CodeEditKeyStrokes, DefaultKeyMap)
{
    TCodeEditKeyStrokes keys;
    // If LoadDefaults kept this binding, it would come first and the list would have 80 names
    // instead of 79.
    keys.AddKey(ecUserFirst, 'W', ssCtrl);
    keys.LoadDefaults(); // clears first
    // The order matters as much as the content: other cases rely on Alt+BkSp being item 37, Ctrl+A
    // item 40 and Shift+Ctrl+Z item 52. Some commands appear twice under different keys, such as
    // ecCopy and ecLineBreak, which is allowed because only the strokes must be unique.
    const std::vector<std::string> want = {
        "ecUp - Up", "ecSelUp - Shift+Up", "ecScrollUp - Ctrl+Up",
        "ecDown - Down", "ecSelDown - Shift+Down", "ecScrollDown - Ctrl+Down",
        "ecLeft - Left", "ecSelLeft - Shift+Left", "ecWordLeft - Ctrl+Left", "ecSelWordLeft - Shift+Ctrl+Left",
        "ecRight - Right", "ecSelRight - Shift+Right", "ecWordRight - Ctrl+Right",
        "ecSelWordRight - Shift+Ctrl+Right",
        "ecPageDown - PgDn", "ecSelPageDown - Shift+PgDn", "ecPageBottom - Ctrl+PgDn",
        "ecSelPageBottom - Shift+Ctrl+PgDn",
        "ecPageUp - PgUp", "ecSelPageUp - Shift+PgUp", "ecPageTop - Ctrl+PgUp", "ecSelPageTop - Shift+Ctrl+PgUp",
        "ecLineStart - Home", "ecSelLineStart - Shift+Home", "ecEditorTop - Ctrl+Home",
        "ecSelEditorTop - Shift+Ctrl+Home",
        "ecLineEnd - End", "ecSelLineEnd - Shift+End", "ecEditorBottom - Ctrl+End",
        "ecSelEditorBottom - Shift+Ctrl+End",
        "ecToggleMode - Ins", "ecCopy - Ctrl+Ins", "ecPaste - Shift+Ins",
        "ecDeleteChar - Del", "ecCut - Shift+Del",
        "ecDeleteLastChar - BkSp", "ecDeleteLastWord - Ctrl+BkSp", "ecUndo - Alt+BkSp", "ecRedo - Shift+Alt+BkSp",
        "ecLineBreak - Enter",
        "ecSelectAll - Ctrl+A", "ecCopy - Ctrl+C", "ecBlockIndent - Shift+Ctrl+I", "ecLineBreak - Ctrl+M",
        "ecInsertLine - Ctrl+N", "ecDeleteWord - Ctrl+T", "ecBlockUnindent - Shift+Ctrl+U", "ecPaste - Ctrl+V",
        "ecCut - Ctrl+X", "ecDeleteLine - Ctrl+Y", "ecDeleteEOL - Shift+Ctrl+Y", "ecUndo - Ctrl+Z",
        "ecRedo - Shift+Ctrl+Z",
        "ecGotoMarker0 - Ctrl+0", "ecGotoMarker1 - Ctrl+1", "ecGotoMarker2 - Ctrl+2", "ecGotoMarker3 - Ctrl+3",
        "ecGotoMarker4 - Ctrl+4", "ecGotoMarker5 - Ctrl+5", "ecGotoMarker6 - Ctrl+6", "ecGotoMarker7 - Ctrl+7",
        "ecGotoMarker8 - Ctrl+8", "ecGotoMarker9 - Ctrl+9",
        "ecSetMarker0 - Shift+Ctrl+0", "ecSetMarker1 - Shift+Ctrl+1", "ecSetMarker2 - Shift+Ctrl+2",
        "ecSetMarker3 - Shift+Ctrl+3", "ecSetMarker4 - Shift+Ctrl+4", "ecSetMarker5 - Shift+Ctrl+5",
        "ecSetMarker6 - Shift+Ctrl+6", "ecSetMarker7 - Shift+Ctrl+7", "ecSetMarker8 - Shift+Ctrl+8",
        "ecSetMarker9 - Shift+Ctrl+9",
        "ecNormalSelect - Shift+Ctrl+N", "ecColumnSelect - Shift+Ctrl+C", "ecLineSelect - Shift+Ctrl+L",
        "ecTab - Tab", "ecShiftTab - Shift+Tab", "ecMatchBracket - Shift+Ctrl+B",
    };
    ASSERT_EQ(want.size(), 79u);
    EXPECT_EQ(DisplayNames(keys), want);
    // An empty second stroke is what makes a binding single-stroke, and FindKey finds only such
    // bindings.
    for (int i = 0; i < keys.Count(); ++i)
        EXPECT_EQ(keys.Items(i).Key2, 0) << i;
    // Alt+Backspace in raw fields, as the first-stroke byte and key code.
    EXPECT_EQ(keys.Items(37).Key, VK_BACK);
    EXPECT_EQ(keys.Items(37).Shift, ssAlt);
    // The packed form is the Alt flag 32768 plus the key code 8 of Backspace, which gives 32776.
    EXPECT_EQ(keys.Items(37).ShortCut(), 32776);
}

TEST_F(KeyStrokesFixture, FindKey)
{
    struct Case {
        uint16_t key;
        TShiftState shift;
        // ecNone stands for a result of -1, so a row cannot express a binding that was found but
        // has ecNone as its command.
        TCodeEditorCommand want; // ecNone: not found
    };
    for (const Case& c : std::initializer_list<Case>{
             {'A', ssCtrl, ecSelectAll},
             {'C', ssCtrl, ecCopy},
             {VK_INSERT, ssCtrl, ecCopy},
             {VK_RETURN, 0, ecLineBreak},
             {'M', ssCtrl, ecLineBreak},
             {'C', ssShift | ssCtrl, ecColumnSelect},
             {'A', 0, ecNone},
             {'A', ssCtrl | ssAlt, ecNone},
             {'Q', ssCtrl, ecNone}, // only the first stroke of two-stroke bindings
             {'F', 0, ecNone},
         }) {
        // The modifiers must match exactly: Ctrl+A is found, while A alone and Ctrl+Alt+A are not.
        // Ctrl+Q gives -1 although items 79 and 80 begin with it, and this is what lets the
        // translator see it as unbound and wait for a second stroke.
        const int i = Keys.FindKey(c.key, c.shift);
        if (c.want == ecNone)
            EXPECT_EQ(i, -1) << c.key << " " << int(c.shift);
        else
            EXPECT_EQ(i >= 0 ? Keys.Items(i).Command : ecNone, c.want) << c.key << " " << int(c.shift);
    }
}

TEST_F(KeyStrokesFixture, FindKey2AndFindShortcut2)
{
    // All four values take part in the match. Leaving out Shift on the G, or Ctrl on the Q, is
    // enough to miss.
    EXPECT_EQ(Keys.FindKey2('Q', ssCtrl, 'F', 0), 79);
    EXPECT_EQ(Keys.FindKey2('Q', ssCtrl, 'G', ssShift), 80);
    EXPECT_EQ(Keys.FindKey2('Q', ssCtrl, 'G', 0), -1);
    EXPECT_EQ(Keys.FindKey2('Q', 0, 'F', 0), -1);
    // A single-stroke binding is a two-stroke lookup with an empty second stroke.
    EXPECT_EQ(Keys.FindKey2('A', ssCtrl, 0, 0), 40);

    EXPECT_EQ(Keys.FindShortcut2(ShortCut('Q', ssCtrl), ShortCut('F', 0)), 79);
    EXPECT_EQ(Keys.FindShortcut2(ShortCut('Z', ssShift | ssCtrl), 0), 52);
    // Shift+Ctrl+Z is bound by itself at 52, but together with F it is another pair, so the lookup
    // does not fall back to the single stroke.
    EXPECT_EQ(Keys.FindShortcut2(ShortCut('Z', ssShift | ssCtrl), ShortCut('F', 0)), -1);
    // The first of two equal bindings is the one found.
    Keys.AddKey(ecNone, 'A', ssCtrl);
    // AddKey accepts the repeated Ctrl+A without raising and appends it at 81, so the search from
    // the front still stops at 40.
    EXPECT_EQ(Keys.FindKey('A', ssCtrl), 40);
}

TEST_F(KeyStrokesFixture, TranslateRemembersUnboundFirstStroke)
{
    // Each row is one key press: the command it gives and the stroke remembered afterwards.
    struct Step {
        uint16_t key;
        TShiftState shift;
        TCodeEditorCommand want;
        uint16_t lastKey;
        TShiftState lastShift;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // A press is first tried together with the remembered stroke and then by itself. In the first
    // row Ctrl+Q has no command and is kept, F completes the pair and gives ecQuickFind, and the
    // memory is emptied; the next F therefore finds no partner and is remembered in its turn.
    // Modifier keys leave the memory as it is, even though VK_SHIFT lies below 30 and VK_LCONTROL
    // above 145, because they go down on the way to the second stroke.
    const std::vector<Case> cases = {
        {"Ctrl+Q, F",
         {{'Q', ssCtrl, ecNone, 'Q', ssCtrl}, {'F', 0, ecQuickFind, 0, 0}, {'F', 0, ecNone, 'F', 0}}},
        {"Ctrl+Q, then an arrow keeps the arrow's own command",
         {{'Q', ssCtrl, ecNone, 'Q', ssCtrl}, {VK_LEFT, 0, ecLeft, 0, 0}}},
        {"Escape (below 30) forgets the first stroke",
         {{'Q', ssCtrl, ecNone, 'Q', ssCtrl}, {VK_ESCAPE, 0, ecNone, 0, 0}, {'F', 0, ecNone, 'F', 0}}},
        {"a bound key is never remembered",
         {{'Q', ssCtrl, ecNone, 'Q', ssCtrl}, {'A', ssCtrl, ecSelectAll, 0, 0}}},
        {"a second unbound key replaces the first",
         {{'Q', ssCtrl, ecNone, 'Q', ssCtrl}, {'K', ssCtrl, ecNone, 'K', ssCtrl}, {'F', 0, ecNone, 'F', 0}}},
        {"pressing Shift on the way to Shift+G keeps Ctrl+Q",
         {{'Q', ssCtrl, ecNone, 'Q', ssCtrl},
          {VK_SHIFT, ssShift, ecNone, 'Q', ssCtrl},
          {'G', ssShift, ecQuickFind + 1, 0, 0}}},
        {"releasing and pressing Ctrl again keeps Ctrl+Q",
         {{VK_CONTROL, ssCtrl, ecNone, 0, 0},
          {'Q', ssCtrl, ecNone, 'Q', ssCtrl},
          {VK_LCONTROL, ssCtrl, ecNone, 'Q', ssCtrl},
          {'F', 0, ecQuickFind, 0, 0}}},
        {"codes 30 and 145 are remembered, 29 and 146 are not",
         {{30, 0, ecNone, 30, 0},
          {29, 0, ecNone, 0, 0},
          {145, ssAlt, ecNone, 145, ssAlt},
          {146, 0, ecNone, 0, 0}}},
    };
    for (const Case& c : cases) {
        // A new translator for each case, so no remembered stroke leaks from one sequence into the
        // next; within a case the steps share it and depend on their order.
        TKeyStrokeTranslator t;
        int n = 0;
        for (const Step& s : c.steps) {
            ++n;
            EXPECT_EQ(t.Translate(Keys, s.key, s.shift), s.want) << c.what << ", step " << n;
            EXPECT_EQ(t.LastKey, s.lastKey) << c.what << ", step " << n;
            EXPECT_EQ(t.LastShift, s.lastShift) << c.what << ", step " << n;
        }
    }
}

TEST_F(KeyStrokesFixture, DuplicateShortCutRaisesAndChangesNothing)
{
    TCodeEditKeyStroke& up = Keys.Items(0); // Up
    // Setting a binding to Ctrl+A, which ecSelectAll has with the same (empty) second stroke.
    try {
        up.SetShortCut(ShortCut('A', ssCtrl));
        // FAIL returns from the test body instead of throwing, so the handler below does not
        // swallow it.
        FAIL() << "no exception";
    } catch (const EKeyError& e) {
        EXPECT_EQ(e.Message(), "Shortcut already exists");
    }
    // The check has to come before the fields are written, otherwise the binding would hold Ctrl+A
    // after the exception.
    EXPECT_EQ(up.Key, VK_UP);
    EXPECT_EQ(up.Shift, 0);
    EXPECT_EQ(up.Command, ecUp);

    // The same through the second stroke: a new binding Ctrl+Q made into Ctrl+Q, F.
    TCodeEditKeyStroke& k = Keys.Add();
    // Ctrl+Q alone is still free, since items 79 and 80 have second strokes. The collision arises
    // only when F is added, which would repeat item 79.
    k.SetShortCut(ShortCut('Q', ssCtrl));
    EXPECT_THROW(k.SetShortCut2(ShortCut('F', 0)), EKeyError);
    EXPECT_EQ(k.Key2, 0);
    EXPECT_EQ(k.Shift2, 0);
    // Ctrl+Q, Shift+F is free.
    k.SetShortCut2(ShortCut('F', ssShift));
    EXPECT_EQ(k.Key2, 'F');
    EXPECT_EQ(k.Shift2, ssShift);
}

TEST_F(KeyStrokesFixture, ShortCutSettersThatDoNotRaise)
{
    // The value it already has.
    TCodeEditKeyStroke& selectAll = Keys.Items(40);
    // The setter must leave the binding itself out of the duplicate search, or writing back an
    // unchanged value would raise.
    EXPECT_NO_THROW(selectAll.SetShortCut(ShortCut('A', ssCtrl)));
    EXPECT_NO_THROW(Keys.Items(79).SetShortCut2(ShortCut('F', 0)));
    // The same first stroke as a single-stroke binding, but with a second stroke: a different pair.
    TCodeEditKeyStroke& k = Keys.Add();
    // Writing the field directly bypasses the check. It must be set before Ctrl+A, because Ctrl+A
    // with an empty second stroke would collide with item 40.
    k.Key2 = 'X';
    EXPECT_NO_THROW(k.SetShortCut(ShortCut('A', ssCtrl)));
    EXPECT_EQ(k.Key, 'A');
    EXPECT_EQ(k.Shift, ssCtrl);
    // 0 is never a duplicate: it empties the stroke.
    EXPECT_NO_THROW(k.SetShortCut2(0));
    EXPECT_EQ(k.Key2, 0);
    EXPECT_NO_THROW(Keys.Items(0).SetShortCut(0));
    EXPECT_EQ(Keys.Items(0).Key, 0);
    // A binding outside any collection has nothing to collide with.
    TCodeEditKeyStroke free;
    EXPECT_NO_THROW(free.SetShortCut(ShortCut('A', ssCtrl)));
    EXPECT_EQ(free.ShortCut(), ShortCut('A', ssCtrl));
}

TEST_F(KeyStrokesFixture, DisplayName)
{
    // rfind with position 0 can match only at the start, so this is a prefix check; a miss gives
    // npos instead of 0.
    EXPECT_EQ(Keys.Items(37).DisplayName().rfind("ecUndo - ", 0), 0u);
    // A number without an identifier is written in decimal.
    EXPECT_EQ(Keys.Items(79).DisplayName(), "1008 - Ctrl+Q F");
    EXPECT_EQ(Keys.Items(80).DisplayName(), "1009 - Ctrl+Q Shift+G");
    TCodeEditKeyStroke& empty = Keys.Add();
    EXPECT_EQ(empty.DisplayName(), "ecNone - ");
}

TEST_F(KeyStrokesFixture, AssignCopiesInOrderWithoutDuplicateCheck)
{
    TCodeEditKeyStrokes copy;
    // This binding must be gone after Assign, otherwise the names would differ from those of the
    // source.
    copy.AddKey(ecUserFirst, 'W', ssCtrl);
    copy.Assign(Keys);
    EXPECT_EQ(DisplayNames(copy), DisplayNames(Keys));
    EXPECT_EQ(copy.Items(79).Key2, 'F');
    // A copied binding belongs to the collection it was copied into, which is the one its setters
    // search for duplicates.
    EXPECT_EQ(copy.Items(79).Collection(), &copy);
    // The copy is independent of its source.
    copy.Items(0).Command = ecDown;
    EXPECT_EQ(Keys.Items(0).Command, ecUp);
    // Clearing before copying would lose all 81 bindings when source and target are the same
    // collection.
    copy.Assign(copy);
    EXPECT_EQ(copy.Count(), 81);

    // A binding's Assign copies even onto a pair that is bound already.
    copy.Items(0).Assign(copy.Items(40));
    EXPECT_EQ(copy.Items(0).Command, ecSelectAll);
    // Items 0 and 40 now both hold Ctrl+A, and the lower index wins.
    EXPECT_EQ(copy.FindKey('A', ssCtrl), 0);
}

TEST_F(KeyStrokesFixture, DeleteClearAndIndexChecks)
{
    Keys.Delete(0);
    EXPECT_EQ(Keys.Count(), 80);
    // The later bindings move down by one, so ecSelUp goes from index 1 to 0 and the valid indexes
    // are now 0 to 79.
    EXPECT_EQ(Keys.Items(0).Command, ecSelUp);
    EXPECT_THROW(Keys.Items(80), EKeyError);
    EXPECT_THROW(Keys.Items(-1), EKeyError);
    EXPECT_THROW(Keys.Delete(80), EKeyError);
    EXPECT_EQ(Keys.Count(), 80);
    Keys.Clear();
    EXPECT_EQ(Keys.Count(), 0);
    EXPECT_EQ(Keys.FindKey(VK_UP, 0), -1);
    TKeyStrokeTranslator t;
    EXPECT_EQ(t.Translate(Keys, VK_UP, 0), ecNone);
}
