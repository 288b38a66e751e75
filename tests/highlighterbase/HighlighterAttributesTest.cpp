/*
 * Checks how a highlighter attribute changes, copies, saves and loads its two colours and style,
 * and how many change notifications each action sends. Most tests run a table of cases: WriteKey
 * or a Registry object first puts values in the current user's store, a new AttrFixture then loads
 * them, and ExpectValues compares the outcome. The fixture starts with distinctive colours and
 * strike-out, so a load that fails must leave exactly those, and a load that succeeds must visibly
 * replace them. The store outlives the Registry objects, which is why cases take separate keys or
 * overwrite what an earlier one wrote.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "highlighterbase/HighlighterAttributes.h"
#include "platform/Registry.h"

namespace {

// Counts notifications and keeps the last sender, so a test can tell both how often OnChange fired
// and for which object.
struct TChangeProbe : TObject {
    int Count = 0;
    TObject* Sender = nullptr;
    void Changed(TObject* S)
    {
        ++Count;
        Sender = S;
    }
};

// An attribute with colours and a style of its own, watched by a probe.
struct AttrFixture {
    THighlighterAttributes Attr{"Comment"};
    TChangeProbe Probe;
    explicit AttrFixture(TColor Background = 0x123456, TColor Foreground = 0x654321, TFontStyles Style = fsStrikeOut)
    {
        Attr.SetBackground(Background);
        Attr.SetForeground(Foreground);
        Attr.SetStyle(Style);
        // Hooked up after the setters, so the starting values are not counted and Count is 0 when
        // a test begins. The event holds the address of Probe, so a fixture has to stay where it
        // was built.
        Attr.OnChange = TNotifyEvent::Bind<&TChangeProbe::Changed>(&Probe);
    }
    // Where goes into the failure message to name the table case, since the reported line is the
    // same for all of them.
    void ExpectValues(TColor Background, TColor Foreground, TFontStyles Style, const std::string& Where) const
    {
        EXPECT_EQ(Attr.Background(), Background) << Where;
        EXPECT_EQ(Attr.Foreground(), Foreground) << Where;
        EXPECT_EQ(Attr.Style(), Style) << Where;
    }
};

using TValues = std::vector<std::pair<std::string, RegistryValue>>;

// Writes values into a key of the current user's store (creating the key).
void WriteKey(const std::string& Key, const TValues& Values)
{
    Registry reg(RegistryRoot::CurrentUser);
    // The path starts with a backslash, so it is taken from the root of the store. A failed
    // assertion leaves only this helper, and the calling test carries on.
    ASSERT_TRUE(reg.OpenKey(Key, true));
    for (const auto& [name, value] : Values) {
        if (value.Type == RegistryValue::TType::Integer)
            reg.WriteInteger(name, value.Integer);
        else
            reg.WriteString(name, value.String);
    }
}

RegistryValue Int(int32_t v) { return RegistryValue::OfInteger(v); }
RegistryValue Str(const char* s) { return RegistryValue::OfString(s); }

// TColor keeps red in the lowest byte and blue in the third, so these constants read in the
// reverse order of the usual RRGGBB notation.
constexpr TColor kRed = 0x0000FF;   // colour table index 9
constexpr TColor kBlue = 0xFF0000;  // colour table index 12

}  // namespace

TEST(HighlighterAttributes, NewAttributeHasNoColoursOfItsOwn)
{
    const THighlighterAttributes attr("Reserved Word");
    EXPECT_EQ(attr.Name(), "Reserved Word");
    EXPECT_EQ(attr.Background(), clNone);
    EXPECT_EQ(attr.Foreground(), clNone);
    EXPECT_EQ(attr.Style(), 0);
}

TEST(HighlighterAttributes, SettersFireOnlyWhenTheValueChanges)
{
    struct Case {
        const char* name;
        // The value 0 branches repeat the defaults of AttrFixture, so the two have to be changed
        // together.
        std::function<void(THighlighterAttributes&, int)> set;  // value 0 is the current one
    };
    const Case cases[] = {
        {"Background", [](THighlighterAttributes& a, int v) { a.SetBackground(v ? clWindow : 0x123456); }},
        {"Foreground", [](THighlighterAttributes& a, int v) { a.SetForeground(v ? clNone : 0x654321); }},
        {"Style", [](THighlighterAttributes& a, int v) { a.SetStyle(v ? fsBold | fsItalic : fsStrikeOut); }},
    };
    for (const Case& c : cases) {
        AttrFixture f;
        c.set(f.Attr, 0);
        EXPECT_EQ(f.Probe.Count, 0) << c.name;
        c.set(f.Attr, 1);
        EXPECT_EQ(f.Probe.Count, 1) << c.name;
        EXPECT_EQ(f.Probe.Sender, &f.Attr) << c.name;
        // The new value is now the current one, so setting it again must stay silent and the count
        // remains 1.
        c.set(f.Attr, 1);
        EXPECT_EQ(f.Probe.Count, 1) << c.name;
    }
}

TEST(HighlighterAttributes, AssignCopiesEverythingAndFiresOnceForAVisibleChange)
{
    struct Case {
        const char* name;
        TColor background, foreground;
        TFontStyles style;
        int fires;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"Comment", 0x123456, 0x654321, fsStrikeOut, 0},
             {"Other name", 0x123456, 0x654321, fsStrikeOut, 0},  // a name alone is no visible change
             {"Comment", clWindow, 0x654321, fsStrikeOut, 1},
             {"Comment", 0x123456, 0x654321, fsBold, 1},
             {"Other name", clNone, clNone, 0, 1},  // three differences, one notification
         }) {
        AttrFixture f;
        THighlighterAttributes source(c.name);
        source.SetBackground(c.background);
        source.SetForeground(c.foreground);
        source.SetStyle(c.style);
        // Assign replaces the name and values of f.Attr but leaves its OnChange in place,
        // otherwise the probe would miss the notification expected in the last three cases.
        f.Attr.Assign(source);
        EXPECT_EQ(f.Attr.Name(), c.name);
        f.ExpectValues(c.background, c.foreground, c.style, c.name);
        EXPECT_EQ(f.Probe.Count, c.fires) << c.name;
    }
}

// The style number is applied one bit at a time through the setter: bold (or nothing), then
// italic, underline and strike-out added; each step that changes the style fires OnChange.
TEST(HighlighterAttributes, LoadFromRegistryAppliesTheStyleBitByBit)
{
    // The stored number is a bit mask: 1 bold, 2 italic, 4 underline, 8 strike-out. Going from
    // bold and strike-out to 6, the first step sets the style to empty, italic makes it 2 and
    // underline makes it 6, which is three notifications; the strike-out bit is not set, so the
    // last step changes nothing.
    struct Case {
        TFontStyles before;
        int stored;
        int fires;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0, 6, 2},                       // italic, then underline
             {fsBold | fsStrikeOut, 6, 3},    // cleared, italic, underline
             {0, 15, 4},                      // every step a change
             {fsItalic | fsUnderline, 6, 3},  // the same style still passes through empty
             {fsBold, 1, 0},
             {fsBold, 0, 1},
         }) {
        WriteKey("\\Test\\Colours\\Comment", {{"Style", Int(c.stored)}});
        AttrFixture f(0x123456, 0x654321, c.before);
        // The registry object stands on the parent key; the attribute finds its own subkey by its
        // name, "Comment", and has to return to the parent so that the next attribute can be
        // loaded through the same object.
        Registry reg(RegistryRoot::CurrentUser);
        ASSERT_TRUE(reg.OpenKeyReadOnly("\\Test\\Colours"));
        EXPECT_TRUE(f.Attr.LoadFromRegistry(reg));
        // Values that are missing leave the colours alone.
        f.ExpectValues(0x123456, 0x654321, static_cast<TFontStyles>(c.stored), std::to_string(c.stored));
        EXPECT_EQ(f.Probe.Count, c.fires) << int(c.before) << " -> " << c.stored;
        EXPECT_EQ(reg.CurrentPath(), "Test\\Colours") << "the caller's key is open again";
    }
}

TEST(HighlighterAttributes, LoadFromRegistryWithoutTheSubkeyOrWithABadValue)
{
    WriteKey("\\Test\\Colours\\Comment", {{"Foreground", Str("red")}});

    // No subkey has this name, so the load reports false instead of throwing, keeps the colour set
    // here and leaves the caller's key open.
    THighlighterAttributes absent("Absent");
    absent.SetBackground(clRed);
    Registry reg(RegistryRoot::CurrentUser);
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Test\\Colours"));
    EXPECT_FALSE(absent.LoadFromRegistry(reg));
    EXPECT_EQ(absent.Background(), clRed);
    EXPECT_EQ(reg.CurrentPath(), "Test\\Colours");

    // A value of the wrong type is the registry object's error, and reaches the caller.
    AttrFixture bad;
    try {
        bad.Attr.LoadFromRegistry(reg);
        FAIL() << "a string colour was accepted";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Invalid data type for 'Foreground'");
    }
    // The exception must not leave a half-loaded attribute: both colours and the style are still
    // the fixture's.
    bad.ExpectValues(0x123456, 0x654321, fsStrikeOut, "bad value");
}

TEST(HighlighterAttributes, SaveToRegistryWritesThreeIntegersInTheSubkey)
{
    AttrFixture f(clWindow, clNone, fsItalic | fsStrikeOut);
    {
        // The inner scope ends this registry object before a second one reads the values back.
        Registry reg(RegistryRoot::CurrentUser);
        ASSERT_TRUE(reg.OpenKey("\\Test\\Colours", true));
        EXPECT_TRUE(f.Attr.SaveToRegistry(reg));
        EXPECT_EQ(reg.CurrentPath(), "Test\\Colours");
    }
    Registry reg(RegistryRoot::CurrentUser);
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Test\\Colours\\Comment"));
    // clWindow has its top bit set, so as a signed 32-bit integer it is stored as -2147483643; the
    // cast gives the expected value the same sign.
    EXPECT_EQ(reg.ReadInteger("Background"), static_cast<int32_t>(0x80000005u));
    // clNone is stored as this number, not as its own bit pattern.
    EXPECT_EQ(reg.ReadInteger("Foreground"), 0x1FFFFFFF);
    // Italic is 2 and strike-out is 8, which makes 10.
    EXPECT_EQ(reg.ReadInteger("Style"), 10);
    EXPECT_EQ(f.Probe.Count, 0);
}

// The layout of 16-colour table indexes and flag strings, one key per attribute.
TEST(HighlighterAttributes, LoadFromColorSettingsNewLayout)
{
    // The starting values of each case. A flag is false for "0" and for "false" in either letter
    // case; the other strings tried here, even "yes", "x" and the empty one, count as true.
    // Foreground index 9 gives kRed and background index 12 gives kBlue.
    const TValues base = {
        {"Foreground Color", Int(9)}, {"Background Color", Int(12)}, {"Bold", Str("True")},
        {"Italic", Str("0")},         {"Underline", Str("")},        {"Default Foreground", Str("false")},
        {"Default Background", Str("FALSE")},
    };
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::optional<RegistryValue>>> changes;  // nullopt: value missing
        bool ok;
        // Cases that fail leave these out, because the fixture's own values are expected then.
        TColor background = 0, foreground = 0;
        TFontStyles style = 0;
    };
    // Indexes run from 0 to 15. When a default flag is true, the matching index is not
    // range-checked, so 16 passes, yet the index value must still exist: leaving it out fails the
    // load even with "Default Background" true.
    const std::vector<Case> cases = {
        // The empty flag counts as true; strike-out has no flag and is cleared.
        {"table colours", {}, true, kBlue, kRed, fsBold | fsUnderline},
        {"defaults", {{"Default Foreground", Str("1")}, {"Default Background", Str("yes")}}, true, clWindow,
         clWindowText, fsBold | fsUnderline},
        {"index unused when default", {{"Foreground Color", Int(16)}, {"Default Foreground", Str("x")}}, true,
         kBlue, clWindowText, fsBold | fsUnderline},
        {"index 16", {{"Foreground Color", Int(16)}}, false},
        {"index -1", {{"Background Color", Int(-1)}}, false},
        {"missing flag", {{"Underline", std::nullopt}}, false},
        {"missing index", {{"Background Color", std::nullopt}, {"Default Background", Str("True")}}, false},
        {"flag stored as a number", {{"Bold", Int(1)}}, false},
        {"index stored as text", {{"Foreground Color", Str("9")}}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        TValues values;
        for (const auto& [name, value] : base) {
            // Starts from the base value and lets a change of the same name replace it; a change
            // to nullopt empties it, and the value is then not written at all.
            std::optional<RegistryValue> v = value;
            for (const auto& [changed, to] : c.changes)
                if (changed == name)
                    v = to;
            if (v)
                values.emplace_back(name, *v);
        }
        // A key of its own for each case, so a value left out here cannot be supplied by an
        // earlier case.
        const std::string key = "\\Software\\Old\\Set" + std::to_string(++n);
        WriteKey(key + "\\Comment", values);

        AttrFixture f;
        // The attribute's key is a subkey of the given key in this layout. A failed load is all or
        // nothing: even when a single flag is missing, no colour or style may have been applied.
        EXPECT_EQ(f.Attr.LoadFromColorSettings(RegistryRoot::CurrentUser, key, "Comment", false), c.ok) << c.name;
        if (c.ok)
            f.ExpectValues(c.background, c.foreground, c.style, c.name);
        else
            f.ExpectValues(0x123456, 0x654321, fsStrikeOut, c.name);
    }
    AttrFixture f;
    // Set1 was written by the first case and is valid, so what is missing here is the subkey
    // "Nothing".
    EXPECT_FALSE(f.Attr.LoadFromColorSettings(RegistryRoot::CurrentUser, "\\Software\\Old\\Set1", "Nothing", false));
    EXPECT_EQ(f.Probe.Count, 0);
}

// The older layout: one comma-separated string per attribute in the key itself.
TEST(HighlighterAttributes, LoadFromColorSettingsOldLayout)
{
    struct Case {
        std::optional<RegistryValue> value;
        bool ok;
        TColor background = 0, foreground = 0;
        TFontStyles style = 0;
    };
    for (const Case& c : std::initializer_list<Case>{
             {Str("x,y,BIU,0,0,9,12"), true, kBlue, kRed, fsBold | fsItalic | fsUnderline},
             {Str("x,y,UxB,1,1"), true, clWindow, clWindowText, fsBold | fsUnderline},  // fields 6, 7 unused
             {Str("x,y,I,0,1,9"), true, clWindow, kRed, fsItalic},
             {Str(",,,0,0,0,15"), true, clWhite, clBlack, 0},
             {Str("x,y,B,0,0,16,0"), false},
             {Str("x,y,B,0,0,9"), false},  // no background index
             {Str("x,y,B,0,0,9,blue"), false},
             {Str(""), false},
             {Int(7), false},
             {std::nullopt, false},
         }) {
        // Labels the case in failure messages by the value it stores, as the table has no names.
        const std::string shown = c.value ? (c.value->Type == RegistryValue::TType::String
                                                 ? c.value->String
                                                 : std::to_string(c.value->Integer))
                                          : "<missing>";
        {
            Registry reg(RegistryRoot::CurrentUser);
            ASSERT_TRUE(reg.OpenKey("\\Software\\OldStyle", true));
            // The cases share one value name, so the previous value goes first; without this the
            // missing-value case would read the number 7 left by the case before it.
            reg.DeleteValue("Comment");
            if (c.value && c.value->Type == RegistryValue::TType::String)
                reg.WriteString("Comment", c.value->String);
            else if (c.value)
                reg.WriteInteger("Comment", c.value->Integer);
        }
        AttrFixture f;
        // The last argument, true, selects this layout, where "Comment" names a value in the key
        // and not a subkey. Text that cannot be parsed, a number and a missing value are reported
        // as false, without an exception.
        EXPECT_EQ(f.Attr.LoadFromColorSettings(RegistryRoot::CurrentUser, "\\Software\\OldStyle", "Comment", true),
                  c.ok)
            << shown;
        if (c.ok)
            f.ExpectValues(c.background, c.foreground, c.style, shown);
        else
            f.ExpectValues(0x123456, 0x654321, fsStrikeOut, shown);
    }
    AttrFixture f;
    // Here the key itself does not exist, which also gives false.
    EXPECT_FALSE(f.Attr.LoadFromColorSettings(RegistryRoot::CurrentUser, "\\Software\\Nowhere", "Comment", true));
}
