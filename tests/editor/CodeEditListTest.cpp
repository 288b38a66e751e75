/*
 * Checks the editor's line list: which events fire for each operation and in what order, how lines
 * and their range values are read back, and whether the cached longest and widest line stay right.
 * For the events, a log is attached to a list that already has its starting lines, one operation
 * runs, and the log and the final text are compared with the expected ones. The cached sizes are
 * compared with a full scan after each of 3000 random changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "editor/CodeEditList.h"

namespace {

// Logs every event of a list with the line count it sees, so a test shows both the order of the
// events and whether the change had already happened when each one fired.
struct ListLog : TObject {
    // The list's events are bound to this object's address, so the log has to stay in place and
    // alive while the list is being changed.
    explicit ListLog(TCodeEditList& list) : List(list)
    {
        list.OnAdded = TNotifyEvent::Bind<&ListLog::Added>(this);
        list.OnCleared = TNotifyEvent::Bind<&ListLog::Cleared>(this);
        list.OnDeleted = TIndexEvent::Bind<&ListLog::Deleted>(this);
        list.OnInserted = TIndexEvent::Bind<&ListLog::Inserted>(this);
        list.OnPut = TIndexEvent::Bind<&ListLog::Put>(this);
        list.OnStringsAdded = TNotifyEvent::Bind<&ListLog::StringsAdded>(this);
        list.OnChanging = TNotifyEvent::Bind<&ListLog::Changing>(this);
        list.OnChange = TNotifyEvent::Bind<&ListLog::Changed>(this);
    }
    // Read at the moment an event fires. In a list of two lines, "deleted 0 n1" means that the
    // line is already gone, while "cleared n2" means that the lines are still there.
    std::string Count() const { return " n" + std::to_string(List.Count()); }
    void Added(TObject*) { Log.push_back("added" + Count()); }
    void Cleared(TObject*) { Log.push_back("cleared" + Count()); }
    void Deleted(int i) { Log.push_back("deleted " + std::to_string(i) + Count()); }
    // Reading the text back through the list shows that the new line is already in place when the
    // event fires.
    void Inserted(int i) { Log.push_back("inserted " + std::to_string(i) + " " + std::string(List[i]) + Count()); }
    void Put(int i) { Log.push_back("put " + std::to_string(i) + " " + std::string(List[i]) + Count()); }
    void StringsAdded(TObject*) { Log.push_back("strings-added" + Count()); }
    void Changing(TObject*) { Log.push_back("changing"); }
    void Changed(TObject*) { Log.push_back("changed"); }

    TCodeEditList& List;
    std::vector<std::string> Log;
};

// Builds the source lists for Assign and AddStrings, which take a TStringList and not plain
// strings.
TStringList Strings(std::initializer_list<const char*> lines)
{
    TStringList s;
    for (const char* l : lines)
        s.Add(l);
    return s;
}

}  // namespace

TEST(CodeEditList, EventsFireOncePerOperationInsideTheUpdateBracket)
{
    struct Case {
        const char* name;
        std::vector<std::string> start;
        std::function<void(TCodeEditList&)> op;
        std::vector<std::string> log;
        std::vector<std::string> lines;
    };
    const std::vector<std::string> ab{"a", "b"};
    const TStringList cd = Strings({"c", "d"});
    // In the Assign row the two counts of 2 are different lines: "cleared n2" still sees a and b,
    // "strings-added n2" already sees c and d. Operations made of several steps still give a
    // single changing and changed pair around them. In the SetText row "\r\n", "\r" and "\n" each
    // end a line, and the final "\n" does not add an empty fourth one.
    const std::vector<Case> cases{
        {"Add", ab, [](TCodeEditList& l) { l.Add("x"); }, {"changing", "added n3", "changed"}, {"a", "b", "x"}},
        {"Put on an empty list adds", {}, [](TCodeEditList& l) { l.Put(0, "s"); },
         {"changing", "added n1", "changed"}, {"s"}},
        {"Put", ab, [](TCodeEditList& l) { l.Put(1, "z"); }, {"changing", "put 1 z n2", "changed"}, {"a", "z"}},
        {"Insert", ab, [](TCodeEditList& l) { l.Insert(1, "n"); }, {"changing", "inserted 1 n n3", "changed"},
         {"a", "n", "b"}},
        {"Delete fires after the line is gone", ab, [](TCodeEditList& l) { l.Delete(0); },
         {"changing", "deleted 0 n1", "changed"}, {"b"}},
        {"Clear fires before the lines go", ab, [](TCodeEditList& l) { l.Clear(); },
         {"changing", "cleared n2", "changed"}, {}},
        {"AddStrings fires once, not per line", ab, [&cd](TCodeEditList& l) { l.AddStrings(cd); },
         {"changing", "strings-added n4", "changed"}, {"a", "b", "c", "d"}},
        {"Assign is Clear then AddStrings", ab, [&cd](TCodeEditList& l) { l.Assign(cd); },
         {"changing", "cleared n2", "strings-added n2", "changed"}, {"c", "d"}},
        {"Assigning a list that is given away is the same, without its objects", ab,
         [](TCodeEditList& l) {
             TStringList given = Strings({"e", "f", "g"});
             given.PutObject(0, &given);
             l.Assign(std::move(given));
             EXPECT_EQ(given.Count(), 0);
             EXPECT_EQ(l.Ranges(0), 0u);
             // The cached length must be rebuilt for the lines taken over; e, f and g are one
             // character each.
             EXPECT_EQ(l.LongestLineLength(), 1);
         },
         {"changing", "cleared n2", "strings-added n3", "changed"}, {"e", "f", "g"}},
        {"SetText is Clear then one Add per line", ab, [](TCodeEditList& l) { l.SetText("p\r\nq\rr\n"); },
         {"changing", "cleared n2", "added n1", "added n2", "added n3", "changed"}, {"p", "q", "r"}},
    };
    for (const Case& c : cases) {
        TCodeEditList list;
        for (const std::string& s : c.start)
            list.Add(s);
        // Attached only now, so that adding the starting lines is not logged.
        ListLog log(list);
        c.op(list);
        EXPECT_EQ(log.Log, c.log) << c.name;
        EXPECT_EQ(list.ToVector(), c.lines) << c.name;
    }
}

TEST(CodeEditList, OutOfRangeLinesReadEmptyAndRangesRoundTrip)
{
    TCodeEditList list;
    // Even index 0 is out of range while the list is empty, and reading it gives an empty string
    // instead of raising.
    EXPECT_EQ(list[0], "");
    list.Add("a");
    list.Add("b");
    EXPECT_EQ(list[-1], "");
    EXPECT_EQ(list[2], "");
    EXPECT_EQ(list[1], "b");

    // New lines start with range 0; every 32-bit value comes back unchanged, and a put keeps it.
    EXPECT_EQ(list.Ranges(1), 0u);
    // Both values have the top bit set, so a conversion through a narrower or sign-extended type
    // would show up in the comparison.
    list.SetRanges(0, 0xFFFFFFFFu);
    list.SetRanges(1, 0x80000001u);
    list.Put(1, "changed");
    EXPECT_EQ(list.Ranges(0), 0xFFFFFFFFu);
    EXPECT_EQ(list.Ranges(1), 0x80000001u);
    list.Insert(1, "new");
    EXPECT_EQ(list.Ranges(1), 0u);
    EXPECT_EQ(list.Ranges(2), 0x80000001u);
}

// The longest line and the widest display width are kept incrementally; after any sequence of
// changes they must equal a scan of the whole text.
TEST(CodeEditList, LongestAndWidestLineFollowEveryChange)
{
    // The fixed seed makes a failing step repeatable with the same build.
    std::mt19937 rng(20240611);
    auto randomLine = [&rng]() {
        // Now and then a line longer than a few thousand characters, or as wide.
        std::string s(static_cast<size_t>(rng() % 60 == 0 ? 3500 + rng() % 1000 : rng() % 40), 'x');
        for (char& c : s)
            if (rng() % 5 == 0)
                c = '\t';
        return s;
    };
    TCodeEditList list;
    // Must equal the tab width a new list starts with, because the list is not told a width until
    // the first draw of case 8.
    int tabWidth = 8;
    for (int step = 0; step < 3000; ++step) {
        const int n = list.Count();
        // Lines are added about twice as often as they are deleted, so the list grows until a bulk
        // Assign, roughly one step in 200, replaces it.
        switch (rng() % 10) {
        case 0:
        case 1:
            list.Add(randomLine());
            break;
        case 2:
        case 3:
            // The index runs from 0 to n, where n inserts after the last line.
            list.Insert(static_cast<int>(rng() % static_cast<unsigned>(n + 1)), randomLine());
            break;
        case 4:
        case 5:
            if (n > 0)
                list.Delete(static_cast<int>(rng() % static_cast<unsigned>(n)));
            break;
        case 6:
        case 7:
            list.Put(n > 0 ? static_cast<int>(rng() % static_cast<unsigned>(n)) : 0, randomLine());
            break;
        case 8:
            // Gives 0 to 9. Widths 0 and 1 matter because a tab then counts as one column.
            tabWidth = static_cast<int>(rng() % 10);
            list.SetMeasureTabWidth(tabWidth);
            break;
        default:
            if (rng() % 20 == 0) {
                TStringList s;
                // Zero lines is a possible draw, after which both maxima must fall back to 0.
                for (int i = static_cast<int>(rng() % 5); i > 0; --i)
                    s.Add(randomLine());
                if (rng() % 2)
                    list.Assign(s);
                else
                    list.Assign(std::move(s));
            } else if (n > 1) {
                // A line's text put from the list itself.
                list.Put(static_cast<int>(rng() % static_cast<unsigned>(n)),
                         list[static_cast<int>(rng() % static_cast<unsigned>(n))]);
            }
            break;
        }
        int longest = 0, widest = 0;
        for (int i = 0; i < list.Count(); ++i) {
            const std::string_view s = list[i];
            longest = std::max(longest, static_cast<int>(s.size()));
            int col = 0;
            // A tab reaches to the next multiple of the tab width, so its size depends on where it
            // stands. With width 4, "x\tx" goes from column 1 to 4 and ends at 5. The test for a
            // width above 1 also keeps the remainder from dividing by zero.
            for (char c : s)
                col += (c == '\t' && tabWidth > 1) ? tabWidth - col % tabWidth : 1;
            widest = std::max(widest, col);
        }
        // Stops at the first mismatch, since a wrong cached value would probably fail the
        // following steps as well.
        ASSERT_EQ(list.LongestLineLength(), longest) << "step " << step;
        ASSERT_EQ(list.WidestLineColumns(), widest) << "step " << step << " tab width " << tabWidth;
    }
}
