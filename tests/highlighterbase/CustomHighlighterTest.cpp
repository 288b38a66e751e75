#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "highlighterbase/CustomHighlighter.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"

namespace {

// A tiny language: runs of letters are identifiers, runs of blanks are space, "#" starts a comment
// to the end of the line, any other character is a symbol of its own. The attributes are created
// out of name order on purpose.
class TTestHighlighter : public TCustomHighlighter {
public:
    // ExtraAttribute: one more attribute added after the four (to try a duplicate name).
    explicit TTestHighlighter(const std::string& ExtraAttribute = "")
    {
        FSymbol = AddAttribute(std::make_unique<THighlighterAttributes>("Symbol"));
        FComment = AddAttribute(std::make_unique<THighlighterAttributes>("Comment"));
        FIdentifier = AddAttribute(std::make_unique<THighlighterAttributes>("Identifier"));
        FSpace = AddAttribute(std::make_unique<THighlighterAttributes>("Space"));
        if (!ExtraAttribute.empty())
            AddAttribute(std::make_unique<THighlighterAttributes>(ExtraAttribute));
        SetAttributesOnChange(TNotifyEvent::Bind<&TCustomHighlighter::AttributeChanged>(this));
    }

    std::string LanguageName() const override { return "Test Language"; }
    THighlighterAttributes* DefaultAttribute(int Index) const override
    {
        switch (Index) {
            case HL_ATTR_DEFAULT_COMMENT: return FComment;
            case HL_ATTR_DEFAULT_IDENTIFIER: return FIdentifier;
            case HL_ATTR_DEFAULT_WHITESPACE: return FSpace;
            default: return nullptr;
        }
    }
    bool EndOfLine() const override { return FTokenPos >= FLine.size(); }
    std::string_view GetToken() const override { return std::string_view(FLine).substr(FTokenPos, FRun - FTokenPos); }
    THighlighterAttributes* GetTokenAttribute() const override
    {
        const char c = FLine[FTokenPos];
        return c == '#' ? FComment : c == ' ' ? FSpace : IsLetter(c) ? FIdentifier : FSymbol;
    }
    int GetTokenKind() const override { return 0; }
    int GetTokenPos() const override { return static_cast<int>(FTokenPos); }
    void Next() override
    {
        ++NextCalls;
        FTokenPos = FRun;
        Scan();
    }
    void SetLine(std::string_view NewValue, int) override
    {
        FLine = NewValue;
        FTokenPos = 0;
        Scan();
    }

    int NextCalls = 0;

private:
    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    void Scan()
    {
        FRun = FTokenPos;
        if (FRun >= FLine.size())
            return;
        const char c = FLine[FRun];
        if (c == '#')
            FRun = FLine.size();
        else if (c == ' ' || IsLetter(c))
            while (FRun < FLine.size() && (FLine[FRun] == ' ') == (c == ' ') && (c == ' ' || IsLetter(FLine[FRun])))
                ++FRun;
        else
            ++FRun;
    }

    THighlighterAttributes* FSymbol;
    THighlighterAttributes* FComment;
    THighlighterAttributes* FIdentifier;
    THighlighterAttributes* FSpace;
    std::string FLine;
    size_t FTokenPos = 0;
    size_t FRun = 0;
};

struct TRepaintProbe : TObject {
    int Count = 0;
    TObject* Sender = nullptr;
    void Repaint(TObject* S)
    {
        ++Count;
        Sender = S;
    }
    TNotifyEvent Event() { return TNotifyEvent::Bind<&TRepaintProbe::Repaint>(this); }
};

const std::string kKeyBase = "\\Software\\Brisel\\Highlighters\\";

struct TAttrValues {
    TColor background, foreground;
    TFontStyles style;
    friend bool operator==(const TAttrValues&, const TAttrValues&) = default;
};

std::vector<TAttrValues> ValuesOf(const TCustomHighlighter& h)
{
    std::vector<TAttrValues> values;
    for (int i = 0; i < h.AttrCount(); ++i)
        values.push_back({h.Attribute(i)->Background(), h.Attribute(i)->Foreground(), h.Attribute(i)->Style()});
    return values;
}

void SetValues(TCustomHighlighter& h, const std::vector<TAttrValues>& values)
{
    for (int i = 0; i < h.AttrCount(); ++i) {
        h.Attribute(i)->SetBackground(values[static_cast<size_t>(i)].background);
        h.Attribute(i)->SetForeground(values[static_cast<size_t>(i)].foreground);
        h.Attribute(i)->SetStyle(values[static_cast<size_t>(i)].style);
    }
}

void PrintTo(const TAttrValues& v, std::ostream* os)
{
    *os << std::hex << "{bg " << v.background << ", fg " << v.foreground << ", style " << int(v.style) << "}";
}

}  // namespace

TEST(CustomHighlighter, AttributesAreListedInNameOrder)
{
    const TTestHighlighter h;
    ASSERT_EQ(h.AttrCount(), 4);
    std::vector<std::string> names;
    for (int i = 0; i < h.AttrCount(); ++i)
        names.push_back(h.Attribute(i)->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Comment", "Identifier", "Space", "Symbol"}));
    EXPECT_EQ(h.Attribute(-1), nullptr);
    EXPECT_EQ(h.Attribute(h.AttrCount()), nullptr);
}

TEST(CustomHighlighter, ASecondAttributeOfTheSameNameIsRefused)
{
    // Names are registry subkeys, which do not tell case apart: a name differing only in case is
    // the same name.
    for (const char* name : {"Comment", "COMMENT"}) {
        try {
            TTestHighlighter h(name);
            FAIL() << name << " was accepted";
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message(), "String list does not allow duplicates") << name;
        }
    }
    EXPECT_EQ(TTestHighlighter("Comments").AttrCount(), 5);
}

TEST(CustomHighlighter, BaseAnswers)
{
    TTestHighlighter h;
    const TCharSet chars = h.IdentifierChars();
    EXPECT_EQ(chars.count(), 223u);  // 33 to 255
    EXPECT_FALSE(chars.test(' '));
    EXPECT_TRUE(chars.test('!'));
    EXPECT_TRUE(chars.test(255));
    EXPECT_EQ(h.GetRange(), 0u);
    h.SetDefaultFilter("HTML Document (*.htm,*.html)|*.htm;*.html");
    EXPECT_EQ(h.DefaultFilter(), "HTML Document (*.htm,*.html)|*.htm;*.html");
    TStringList presets;
    presets.Add("left over");
    h.ListPresetSettings(presets);
    EXPECT_EQ(presets.Count(), 0);
}

TEST(CustomHighlighter, NextToEndOfLineConsumesEveryToken)
{
    struct Case {
        const char* line;
        int nexts;
    };
    for (const Case& c : std::initializer_list<Case>{{"", 0}, {"ab", 1}, {"ab  cd;# x", 5}}) {
        TTestHighlighter h;
        h.SetLine(c.line, 0);
        h.NextToEndOfLine();
        EXPECT_TRUE(h.EndOfLine()) << c.line;
        EXPECT_EQ(h.NextCalls, c.nexts) << c.line;
    }
}

TEST(CustomHighlighter, AnAttributeChangeReachesEverySubscriber)
{
    TTestHighlighter h;
    TRepaintProbe first, second;
    h.HookAttributeChange(first.Event());
    h.HookAttributeChange(second.Event());

    THighlighterAttributes* comment = h.DefaultAttribute(HL_ATTR_DEFAULT_COMMENT);
    comment->SetForeground(clNone);  // the value it already has
    EXPECT_EQ(first.Count, 0);

    comment->SetForeground(clGreen);
    EXPECT_EQ(first.Count, 1);
    EXPECT_EQ(second.Count, 1);
    EXPECT_EQ(first.Sender, &h);  // the highlighter, not the attribute

    h.UnhookAttributeChange(first.Event());
    h.Attribute(3)->SetStyle(fsBold);
    EXPECT_EQ(first.Count, 1);
    EXPECT_EQ(second.Count, 2);
}

// Colours the user chose survive a save and a load by a new highlighter, through the file of the
// store (system colours and "no colour" included).
TEST(CustomHighlighter, RegistryRoundTrip)
{
    const std::vector<TAttrValues> chosen = {
        {static_cast<TColor>(0x80000005u), clNone, fsItalic | fsUnderline},  // Comment
        {clNone, 0x00112233, fsBold | fsStrikeOut},                          // Identifier
        {clNone, clNone, 0},                                                 // Space: untouched
        {0x00C0FFEE, static_cast<TColor>(0x80000008u), fsBold | fsItalic | fsUnderline | fsStrikeOut},
    };
    {
        TTestHighlighter h;
        SetValues(h, chosen);
        EXPECT_TRUE(h.SaveToRegistry(RegistryRoot::CurrentUser, kKeyBase + h.LanguageName()));
    }
    // Forget what the process holds, so that loading reads the file.
    RegistryStore::ResetStores();
    EXPECT_TRUE(std::filesystem::exists(RegistryStore::DefaultFileName(RegistryRoot::CurrentUser)));

    {
        // An attribute without colours of its own is written as 0x1FFFFFFF.
        Registry reg(RegistryRoot::CurrentUser);
        ASSERT_TRUE(reg.OpenKeyReadOnly(kKeyBase + "Test Language\\Space"));
        EXPECT_EQ(reg.ReadInteger("Background"), 536870911);
        EXPECT_EQ(reg.ReadInteger("Foreground"), 536870911);
        EXPECT_EQ(reg.ReadInteger("Style"), 0);
        ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Brisel\\Highlighters\\Test Language\\Comment"));
        EXPECT_EQ(reg.ReadInteger("Background"), static_cast<int32_t>(0x80000005u));
    }

    TTestHighlighter loaded;
    TRepaintProbe probe;
    loaded.HookAttributeChange(probe.Event());
    EXPECT_TRUE(loaded.LoadFromRegistry(RegistryRoot::CurrentUser, kKeyBase + loaded.LanguageName()));
    EXPECT_EQ(ValuesOf(loaded), chosen);
    // One notification per changed value and per changed style step:
    // Comment 1 + 2, Identifier 1 + 2, Symbol 2 + 4.
    EXPECT_EQ(probe.Count, 12);
}

// Loading goes through the attributes in name order and stops at the first one whose subkey is
// missing: the ones before it are loaded, it and every one after it keep their values.
TEST(CustomHighlighter, LoadStopsAtTheFirstMissingSubkey)
{
    const std::vector<TAttrValues> stored = {
        {clRed, clBlue, fsBold}, {clLime, clNavy, fsItalic}, {clWindow, clWindowText, 0}, {clTeal, clNone, fsUnderline}};
    const std::vector<TAttrValues> current = {
        {clNone, clNone, 0}, {clWhite, clBlack, fsStrikeOut}, {clNone, clGreen, 0}, {clNone, clNone, fsBold}};
    const std::string key = kKeyBase + "Test Language";
    struct Case {
        const char* missing;  // the subkey deleted after saving
        int loaded;           // attributes that take the stored values
    };
    for (const Case& c : std::initializer_list<Case>{{"Comment", 0}, {"Space", 2}, {"Symbol", 3}}) {
        {
            TTestHighlighter saved;
            SetValues(saved, stored);
            ASSERT_TRUE(saved.SaveToRegistry(RegistryRoot::CurrentUser, key));
            Registry reg(RegistryRoot::CurrentUser);
            ASSERT_TRUE(reg.OpenKey(key, false));
            ASSERT_TRUE(reg.DeleteKey(c.missing));
        }
        TTestHighlighter h;
        SetValues(h, current);
        EXPECT_FALSE(h.LoadFromRegistry(RegistryRoot::CurrentUser, key)) << c.missing;
        std::vector<TAttrValues> want = current;
        for (int i = 0; i < c.loaded; ++i)
            want[static_cast<size_t>(i)] = stored[static_cast<size_t>(i)];
        EXPECT_EQ(ValuesOf(h), want) << c.missing;
    }

    // A key that does not exist loads nothing.
    TTestHighlighter h;
    SetValues(h, current);
    EXPECT_FALSE(h.LoadFromRegistry(RegistryRoot::CurrentUser, kKeyBase + "No Such Language"));
    EXPECT_EQ(ValuesOf(h), current);
}
