#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/LineStore.h"

namespace {

void* Tag(int n) { return reinterpret_cast<void*>(static_cast<intptr_t>(n)); }

// What the store should hold: each line's text and object.
using Model = std::vector<std::pair<std::string, void*>>;

::testing::AssertionResult Holds(const TLineStore& store, const Model& model)
{
    if (!store.Consistent())
        return ::testing::AssertionFailure() << "bookkeeping broken";
    if (store.Count() != static_cast<int>(model.size()))
        return ::testing::AssertionFailure() << "count " << store.Count() << ", want " << model.size();
    size_t bytes = 0;
    for (int i = 0; i < store.Count(); ++i) {
        const auto& [text, object] = model[static_cast<size_t>(i)];
        if (store.Text(i) != text || store.Object(i) != object)
            return ::testing::AssertionFailure() << "line " << i << " is \"" << store.Text(i) << "\", want \"" << text
                                                 << "\"";
        bytes += text.size();
    }
    if (store.TextBytes() != bytes)
        return ::testing::AssertionFailure() << "text bytes " << store.TextBytes() << ", want " << bytes;
    return ::testing::AssertionSuccess();
}

}  // namespace

// Every change, with tiny blocks so that blocks split, merge, grow and get compacted all the time,
// and with texts that are often views of the store's own lines (which a change may move).
TEST(LineStore, EveryChangeKeepsTheLinesAsAListWould)
{
    for (const uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        auto pick = [&rng](size_t n) { return static_cast<size_t>(rng() % n); };
        TLineStore store(64, 4);
        Model model;
        std::string fresh;
        auto text = [&]() -> std::string_view {
            // A view of a line of the store, or of a piece of one, or a text of any length: empty,
            // short, or longer than half a block (a line that gets a block of its own).
            if (!model.empty() && pick(3) == 0) {
                const std::string_view line = store.Text(static_cast<int>(pick(model.size())));
                const size_t from = line.empty() ? 0 : pick(line.size());
                return line.substr(from, pick(line.size() - from + 1));
            }
            const size_t sizes[] = {0, 1, 5, 17, 40, 100};
            fresh.assign(sizes[pick(6)], static_cast<char>('a' + pick(26)));
            for (char& c : fresh)
                if (pick(4) == 0)
                    c = static_cast<char>('A' + pick(26));
            return fresh;
        };
        for (int step = 0; step < 3000; ++step) {
            const size_t n = model.size();
            switch (pick(12)) {
            case 0:
            case 1: {
                const std::string_view s = text();
                model.emplace_back(std::string(s), Tag(step));
                store.Append(s, Tag(step));
                break;
            }
            case 2:
            case 3:
            case 4: {
                const size_t at = pick(n + 1);
                const std::string_view s = text();
                model.insert(model.begin() + static_cast<ptrdiff_t>(at), {std::string(s), Tag(step)});
                store.Insert(static_cast<int>(at), s, Tag(step));
                break;
            }
            case 5:
            case 6:
                if (n > 0) {
                    const size_t at = pick(n);
                    const std::string_view s = text();
                    model[at].first = std::string(s);
                    store.Replace(static_cast<int>(at), s);
                }
                break;
            case 7:
                if (n > 0) {
                    const size_t at = pick(n);
                    const size_t length = model[at].first.size();
                    const size_t from = pick(length + 1);
                    const size_t count = pick(length - from + 1);
                    const std::string_view s = text();
                    model[at].first.replace(from, count, s);
                    store.ReplaceText(static_cast<int>(at), from, count, s);
                }
                break;
            case 8:
            case 9:
                if (n > 0) {
                    const size_t at = pick(n);
                    model.erase(model.begin() + static_cast<ptrdiff_t>(at));
                    store.Erase(static_cast<int>(at));
                }
                break;
            case 10:
                if (n > 0) {
                    const size_t at = pick(n);
                    model[at].second = Tag(-step);
                    store.SetObject(static_cast<int>(at), Tag(-step));
                }
                break;
            default:
                switch (pick(8)) {
                case 0: {
                    TLineStore copy(store);
                    store.Clear();
                    store = copy;
                    break;
                }
                case 1: {
                    TLineStore moved(std::move(store));
                    EXPECT_EQ(store.Count(), 0);
                    store = std::move(moved);
                    break;
                }
                case 2:
                    if (pick(10) == 0) {
                        store.Clear();
                        model.clear();
                    }
                    break;
                default:
                    break;
                }
                break;
            }
            ASSERT_TRUE(Holds(store, model)) << "seed " << seed << " step " << step;
        }
        store.ClearObjects();
        for (auto& line : model)
            line.second = nullptr;
        EXPECT_TRUE(Holds(store, model));
    }
}

// Text typed into a long line goes where the line stands: at its end nothing of the line moves,
// and the buffer grows in steps rather than once per character.
TEST(LineStore, TextTypedIntoALongLineIsWrittenWhereItStands)
{
    TLineStore store;
    store.Append("<p>short</p>", nullptr);
    store.Append(std::string(1'000'000, 'a'), nullptr);
    store.Append("below", nullptr);
    std::string want(1'000'000, 'a');
    int moves = 0;
    for (int k = 0; k < 2000; ++k) {
        const char* const before = store.Text(1).data();
        const std::string typed(1, static_cast<char>('b' + k % 20));
        store.ReplaceText(1, store.Text(1).size(), 0, typed);
        want += typed;
        moves += store.Text(1).data() != before;
    }
    EXPECT_LE(moves, 1);
    // Typing over a character, and in the middle, change the line in place too.
    const char* const before = store.Text(1).data();
    store.ReplaceText(1, 10, 1, "X");
    store.ReplaceText(1, 20, 0, "Y");
    want.replace(10, 1, "X").insert(20, "Y");
    EXPECT_EQ(store.Text(1).data(), before);
    EXPECT_EQ(store.Text(1), want);
    EXPECT_EQ(store.Text(0), "<p>short</p>");
    EXPECT_EQ(store.Text(2), "below");
    EXPECT_TRUE(store.Consistent());
}

// A change touches the block it falls in and no other: the text of every other line stays where it
// is, so that a change in the middle of millions of lines does not move them all, and a list that
// grows does not copy what it already holds.
TEST(LineStore, AChangeMovesOnlyTheLinesOfItsBlock)
{
    TLineStore store;
    const std::string line(60, 'x');
    const int count = 200000;
    for (int i = 0; i < count; ++i)
        store.Append(line, nullptr);
    ASSERT_GT(store.BlockCount(), 100);
    const char* first = store.Text(0).data();
    const char* last = store.Text(count - 1).data();

    store.Insert(count / 2, "inserted", nullptr);
    store.Replace(count / 2 + 10, std::string(500, 'y'));
    store.Erase(count / 2 - 10);
    for (int i = 0; i < 10000; ++i)
        store.Append(line, nullptr);
    EXPECT_EQ(store.Text(0).data(), first);
    EXPECT_EQ(store.Text(count - 1).data(), last);
    EXPECT_EQ(store.Text(count / 2 - 1), "inserted");
    EXPECT_TRUE(store.Consistent());
}

// Lines cost their bytes and a small entry: no allocation of their own, and a loaded store keeps
// no spare room beyond its last block. Objects cost nothing while there are none, 4 bytes a line
// while they fit in 32 bits (an editor's highlighter states), 8 bytes a line otherwise.
TEST(LineStore, LinesCostLittleMoreThanTheirText)
{
    int anything = 0;
    struct Case {
        size_t Length;
        void* Object;
        double MaxHeapPerByte;
    };
    for (const Case& c : std::initializer_list<Case>{{60, nullptr, 1.15},
                                                     {60, Tag(7), 1.22},
                                                     {60, &anything, 1.29},
                                                     {20, nullptr, 1.45},
                                                     {4000, nullptr, 1.05}}) {
        TLineStore store;
        const std::string line(c.Length, 'x');
        for (size_t bytes = 0; bytes < 20'000'000; bytes += c.Length)
            store.Append(line, c.Object);
        const double perByte = static_cast<double>(store.HeapBytes()) / static_cast<double>(store.TextBytes());
        EXPECT_LT(perByte, c.MaxHeapPerByte) << "lines of " << c.Length << " with object " << c.Object;
        EXPECT_EQ(store.Object(store.Count() / 2), c.Object);
        const TLineStore copy(store);
        EXPECT_LE(copy.HeapBytes(), store.HeapBytes()) << "lines of " << c.Length;
    }
}
