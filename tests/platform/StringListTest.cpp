#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "support/TestSandbox.h"
#include "platform/FileSystem.h"
#include "platform/StringList.h"

namespace {

using Lines = std::vector<std::string>;

// Records the list's notifications as "changing" / "changed".
struct Recorder {
    std::vector<std::string> Events;
    void Changing(TObject*) { Events.push_back("changing"); }
    void Changed(TObject*) { Events.push_back("changed"); }
    void Attach(TStringList& list)
    {
        list.OnChanging = TNotifyEvent::Bind<&Recorder::Changing>(this);
        list.OnChange = TNotifyEvent::Bind<&Recorder::Changed>(this);
    }
    std::vector<std::string> Take() { return std::exchange(Events, {}); }
};

const std::vector<std::string> kPair = {"changing", "changed"};

// A string literal with every byte, NULs included.
template <size_t N>
std::string Bytes(const char (&s)[N])
{
    return std::string(s, N - 1);
}

void* Tag(int n) { return reinterpret_cast<void*>(static_cast<intptr_t>(n)); }

}  // namespace

TEST(StringList, SetTextSplitsAtEveryLineEnd)
{
    struct Case {
        std::string text;
        Lines lines;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"", {}},
             {"a", {"a"}},
             {"a\r\n", {"a"}},  // a final line end adds no empty line
             {"\r\n", {""}},
             {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
             {"a\n\nb", {"a", "", "b"}},
             {"a\r\r\nb", {"a", "", "b"}},  // CR, then CR LF
             {"a\n\rb", {"a", "", "b"}},    // LF CR is two line ends
             {"a\rb\rc\nd", {"a", "b", "c", "d"}},  // CR line ends before a later LF
             {"a\n\n", {"a", ""}},
             {Bytes("x\0y\xFF\r\n\x80"), {Bytes("x\0y\xFF"), "\x80"}},
         }) {
        TStringList list;
        list.SetText(c.text);
        EXPECT_EQ(list.ToVector(), c.lines) << testing::PrintToString(c.text);
    }
    TStringList list;
    list.SetText("one\ntwo");
    EXPECT_EQ(list.Text(), "one\r\ntwo\r\n");
    list.Clear();
    EXPECT_EQ(list.Text(), "");
}

TEST(StringList, LoadAndSaveKeepBytesAndWriteCrLf)
{
    const std::string bytes = Bytes("first\r\nsecond\nthird\rfourth \t\r\n\r\n\xE9t\xE9\0nul");
    const std::string path = TestSandbox::WriteFile("in.txt", bytes);
    TStringList list;
    list.LoadFromFile(path);
    EXPECT_EQ(list.ToVector(), (Lines{"first", "second", "third", "fourth \t", "", Bytes("\xE9t\xE9\0nul")}));

    const std::string out = TestSandbox::Folder() + "out.txt";
    list.SaveToFile(out);
    EXPECT_EQ(ReadFileBytes(out), Bytes("first\r\nsecond\r\nthird\r\nfourth \t\r\n\r\n\xE9t\xE9\0nul\r\n"));

    // Loading replaces the whole content; a missing file raises and leaves the list alone.
    EXPECT_THROW(list.LoadFromFile(TestSandbox::Folder() + "missing.txt"), EFOpenError);
    EXPECT_EQ(list.Count(), 6);
    // A failed save raises and leaves the old file as it was.
    EXPECT_THROW(list.SaveToFile(TestSandbox::Folder() + "no/such/folder.txt"), EFCreateError);
}

namespace {

// Lines split one byte at a time: what SetText and LoadFromFile must give, however they search.
Lines SplitByHand(const std::string& Text)
{
    Lines lines;
    std::string line;
    bool open = false;
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c != '\r' && c != '\n') {
            line += c;
            open = true;
            continue;
        }
        lines.push_back(std::exchange(line, {}));
        open = false;
        if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
            ++i;
    }
    if (open)
        lines.push_back(line);
    return lines;
}

}  // namespace

TEST(StringList, LineEndsAreFoundWhereverTheyFallInTheText)
{
    // A file is read in pieces of 64 KB, and line ends are looked for 16 bytes at a time: every
    // kind of line end lands on every place around those boundaries, and lines run over them.
    constexpr size_t Piece = 65536;
    std::vector<std::string> texts;
    for (const std::string end : {"\r", "\n", "\r\n", "\n\r", "\r\r\n"})
        for (size_t at = Piece - 20; at <= Piece + 20; ++at) {
            std::string text(at, 'x');
            for (size_t k = 0; k < at; k += 37)
                text[k] = static_cast<char>('a' + k % 23);
            text += end;
            text += std::string(Piece + 5, 'y') + end + "tail";
            texts.push_back(text);
            texts.push_back(text.substr(0, at + end.size()));  // ending in the line end
        }
    // Short lines of every length, and a line longer than two pieces.
    std::string shortLines;
    for (int n = 0; n < 40; ++n)
        shortLines += std::string(static_cast<size_t>(n), static_cast<char>('A' + n % 26)) + (n % 3 ? "\r\n" : "\n");
    texts.push_back(shortLines + shortLines);
    texts.push_back("start" + std::string(3 * Piece, '\t') + "\r\n" + Bytes("\0after"));
    texts.push_back(std::string(Piece - 1, 'z') + "\r");
    texts.push_back(std::string(2 * Piece, '\n'));
    for (const std::string& text : texts) {
        const Lines expected = SplitByHand(text);
        TStringList fromText;
        fromText.SetText(text);
        ASSERT_EQ(fromText.ToVector(), expected) << text.size();
        TStringList fromFile;
        fromFile.Add("old");
        fromFile.LoadFromFile(TestSandbox::WriteFile("pieces.txt", text));
        ASSERT_EQ(fromFile.ToVector(), expected) << text.size();
    }
    // A sorted list places the lines it loads.
    TStringList sorted;
    sorted.SetSorted(true);
    sorted.LoadFromFile(TestSandbox::WriteFile("sorted.txt", "b\r\nc\na"));
    EXPECT_EQ(sorted.ToVector(), (Lines{"a", "b", "c"}));
}

TEST(StringList, NotificationsFollowTheUpdateCount)
{
    TStringList list;
    Recorder rec;
    rec.Attach(list);

    list.Add("a");
    EXPECT_EQ(rec.Take(), kPair);
    list.Insert(0, "b");
    list.Put(0, "c");
    list.PutObject(0, Tag(1));
    list.Exchange(0, 1);
    list.Delete(0);
    EXPECT_EQ(rec.Take().size(), 10u);
    list.Clear();
    EXPECT_EQ(rec.Take(), kPair);
    list.Clear();  // already empty: nothing happens
    EXPECT_TRUE(rec.Take().empty());

    // Inside an update, changes are silent; the outermost BeginUpdate announces the change and the
    // matching EndUpdate reports it.
    list.BeginUpdate();
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"changing"}));
    list.BeginUpdate();
    EXPECT_EQ(list.UpdateCount(), 2);
    list.Add("x");
    list.SetText("p\nq\nr");
    list.EndUpdate();
    EXPECT_TRUE(rec.Take().empty());
    list.EndUpdate();
    EXPECT_EQ(rec.Take(), (std::vector<std::string>{"changed"}));
    EXPECT_EQ(list.UpdateCount(), 0);
    list.EndUpdate();  // unbalanced: ignored
    EXPECT_EQ(list.UpdateCount(), 0);
    EXPECT_TRUE(rec.Take().empty());

    // Compound operations report once.
    TStringList other;
    other.SetText("1\n2\n3");
    list.Assign(other);
    EXPECT_EQ(rec.Take(), kPair);
    EXPECT_EQ(list.ToVector(), other.ToVector());
    list.SetText("z");
    EXPECT_EQ(rec.Take(), kPair);

    // A copy has the lines but not the handlers; assigning a list keeps the target's handlers.
    TStringList copy(list);
    EXPECT_FALSE(copy.OnChange.Assigned());
    copy.Add("more");
    list = copy;
    EXPECT_EQ(rec.Take(), kPair);
    EXPECT_EQ(list.ToVector(), (Lines{"z", "more"}));
}

TEST(StringList, ObjectSlotTravelsWithItsLine)
{
    TStringList list;
    list.AddObject("b", Tag(2));
    list.AddObject("c", Tag(3));
    list.InsertObject(0, "a", Tag(1));
    list.Insert(1, "plain");
    EXPECT_EQ(list.GetObject(1), nullptr);
    list.Put(0, "A");  // changes the text only
    EXPECT_EQ(list.GetObject(0), Tag(1));
    list.Exchange(0, 3);
    EXPECT_EQ(list.ToVector(), (Lines{"c", "plain", "b", "A"}));
    EXPECT_EQ(list.GetObject(0), Tag(3));
    EXPECT_EQ(list.GetObject(3), Tag(1));
    list.Sort();
    EXPECT_EQ(list.ToVector(), (Lines{"A", "b", "c", "plain"}));
    EXPECT_EQ(list.GetObject(0), Tag(1));
    EXPECT_EQ(list.GetObject(2), Tag(3));
    EXPECT_EQ(list.IndexOfObject(Tag(2)), 1);
    list.Delete(0);
    EXPECT_EQ(list.GetObject(0), Tag(2));

    TStringList copy;
    copy.AddStrings(list);
    EXPECT_EQ(copy.GetObject(1), Tag(3));
}

TEST(StringList, IndexErrors)
{
    TStringList list;
    list.Add("only");
    for (int bad : {-1, 1}) {
        EXPECT_THROW(list.Get(bad), EStringListError) << bad;
        EXPECT_THROW(list.GetObject(bad), EStringListError) << bad;
        EXPECT_THROW(list.Put(bad, "x"), EStringListError) << bad;
        EXPECT_THROW(list.Delete(bad), EStringListError) << bad;
        EXPECT_THROW(list.Exchange(0, bad), EStringListError) << bad;
    }
    EXPECT_THROW(list.Insert(2, "x"), EStringListError);
    list.Insert(1, "end");  // inserting at Count appends
    try {
        list.Get(5);
        FAIL() << "no exception";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    }
    EXPECT_EQ(list.ToVector(), (Lines{"only", "end"}));
}

TEST(StringList, SortedListKeepsOrderAndHandlesDuplicates)
{
    TStringList list;
    list.SetText("pear\nApple\nfig");
    list.SetSorted(true);
    EXPECT_EQ(list.ToVector(), (Lines{"Apple", "fig", "pear"}));
    EXPECT_EQ(list.Add("banana"), 1);
    EXPECT_EQ(list.Add("zucchini"), 4);

    // The default ignores a duplicate (case ignored) and answers the existing line's index.
    EXPECT_EQ(list.Add("APPLE"), 0);
    EXPECT_EQ(list.Count(), 5);

    list.SetDuplicates(TDuplicates::dupError);
    try {
        list.AddObject("Fig", Tag(9));
        FAIL() << "no exception";
    } catch (const EStringListError& e) {
        EXPECT_STREQ(e.what(), "String list does not allow duplicates");
    }
    EXPECT_EQ(list.ToVector(), (Lines{"Apple", "banana", "fig", "pear", "zucchini"}));

    list.SetDuplicates(TDuplicates::dupAccept);
    list.Add("FIG");
    list.Add("Fig");
    list.Add("fIg");
    EXPECT_EQ(list.Count(), 8);
    int index = -1;
    EXPECT_TRUE(list.Find("fig", index));
    EXPECT_EQ(index, 2);  // the first of equal lines
    EXPECT_FALSE(list.Find("grape", index));
    EXPECT_EQ(index, 6);  // where it would go
    EXPECT_EQ(list.IndexOf("PEAR"), 6);
    EXPECT_EQ(list.IndexOf("grape"), -1);

    // Positional changes would break the order.
    for (auto op : std::initializer_list<void (*)(TStringList&)>{
             [](TStringList& l) { l.Insert(0, "x"); },
             [](TStringList& l) { l.InsertObject(0, "x", nullptr); },
             [](TStringList& l) { l.Put(0, "x"); },
         }) {
        try {
            op(list);
            ADD_FAILURE() << "no exception";
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message(), "Operation not allowed on sorted list");
        }
    }
    EXPECT_EQ(list.Count(), 8);
}

TEST(StringList, CaseSensitivity)
{
    TStringList list;
    list.SetText("b\nB\n\xE9\n\xC9");
    EXPECT_EQ(list.IndexOf("\xC9"), 2);  // case is the code page's, not only ASCII
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("B"), 1);
    EXPECT_EQ(list.IndexOf("\xC9"), 3);
    list.SetSorted(true);
    list.SetDuplicates(TDuplicates::dupError);
    list.Add("b2");
    EXPECT_THROW(list.Add("b"), EStringListError);
    EXPECT_EQ(list.IndexOf("B"), 0);
    EXPECT_EQ(list.IndexOf("b"), 1);
    list.SetCaseSensitive(false);
    EXPECT_EQ(list.IndexOf("B2"), 2);  // re-sorted: B, b, b2 remain together before the accents
}

TEST(StringList, NamesAndValues)
{
    TStringList list;
    list.SetText("Color=red\nplain\nSIZE=10=x\n=empty name\nsize=later");
    EXPECT_EQ(list.IndexOfName("size"), 2);  // the first match, case ignored
    EXPECT_EQ(list.Values("Size"), "10=x");  // everything after the first "="
    EXPECT_EQ(list.Values("plain"), "");
    EXPECT_EQ(list.Values("missing"), "");
    EXPECT_EQ(list.Names(0), "Color");
    EXPECT_EQ(list.Names(1), "");
    EXPECT_EQ(list.IndexOfName(""), 3);
}

// A line read from the list is a view of the list's own text; every change that takes its text
// from the same list must see it whole, even when the change rearranges where the lines are kept.
TEST(StringList, ChangesMayTakeTheirTextFromTheListItself)
{
    TStringList list;
    Lines want;
    for (int i = 0; i < 3000; ++i) {
        want.push_back("line " + std::to_string(i) + std::string(static_cast<size_t>(i % 70), '.'));
        list.Add(want.back());
    }
    for (int i = 0; i < 3000; i += 7) {
        const int j = (i * 31) % 3000;
        list.Put(i, list[j]);
        want[static_cast<size_t>(i)] = want[static_cast<size_t>(j)];
        list.Insert(j, list[i].substr(2));
        want.insert(want.begin() + j, want[static_cast<size_t>(i)].substr(2));
        list.Put(j, std::string(list[j]) + std::string(list[j]));
        want[static_cast<size_t>(j)] += want[static_cast<size_t>(j)];
    }
    EXPECT_EQ(list.ToVector(), want);

    list.AddStrings(list);
    const Lines twice = list.ToVector();
    EXPECT_EQ(twice.size(), 2 * want.size());
    EXPECT_TRUE(std::equal(want.begin(), want.end(), twice.begin() + static_cast<ptrdiff_t>(want.size())));

    list.SetText(list[5]);
    EXPECT_EQ(list.ToVector(), (Lines{want[5]}));
}

// A list that is given away hands its lines over as they are, with their objects, and is left
// empty; each list reports the change once. A sorted list still sorts what it is given.
TEST(StringList, AssigningAListThatIsGivenAway)
{
    TStringList source;
    source.SetText("pear\napple\nfig");
    source.PutObject(1, Tag(7));
    TStringList target;
    target.SetText("old");
    Recorder sourceEvents, targetEvents;
    sourceEvents.Attach(source);
    targetEvents.Attach(target);
    target.Assign(std::move(source));
    EXPECT_EQ(target.ToVector(), (Lines{"pear", "apple", "fig"}));
    EXPECT_EQ(target.GetObject(1), Tag(7));
    EXPECT_EQ(source.Count(), 0);
    EXPECT_EQ(targetEvents.Take(), kPair);
    EXPECT_EQ(sourceEvents.Take(), kPair);

    TStringList sorted;
    sorted.SetSorted(true);
    sorted.Assign(std::move(target));
    EXPECT_EQ(sorted.ToVector(), (Lines{"apple", "fig", "pear"}));
    EXPECT_EQ(sorted.GetObject(0), Tag(7));
    EXPECT_EQ(target.Count(), 0);
}
