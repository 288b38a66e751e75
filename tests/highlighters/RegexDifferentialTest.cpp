// The whole match (slot 0) of random expressions against random texts, compared with another
// leftmost-first backtracking engine (PCRE2) on the syntax both share. That engine also tries the
// end of a non-empty text as a start, which this one never does: a match it finds only there is
// no match here.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RegexTestSupport.h"
#include "highlighters/RegexEngine.h"

namespace {

struct TCodeFree {
    void operator()(pcre2_code* C) const { pcre2_code_free(C); }
};
struct TDataFree {
    void operator()(pcre2_match_data* D) const { pcre2_match_data_free(D); }
};

}  // namespace

TEST(RegexDifferential, WholeMatchAgreesWithAnotherBacktrackingEngine)
{
    TRegexGenerator gen(7);
    int compared = 0, matched = 0;
    for (int i = 0; i < 3000; ++i) {
        const TRandomRegex r = gen.Next();
        if (r.Ours.empty())
            continue;  // an empty expression is no expression here
        SCOPED_TRACE("ours \"" + r.Ours + "\", other \"" + r.Other + "\"");
        TRegexEngine engine;
        ASSERT_NO_THROW(engine.SetExpression(r.Ours));

        int error = 0;
        PCRE2_SIZE offset = 0;
        const std::unique_ptr<pcre2_code, TCodeFree> code(
            pcre2_compile(reinterpret_cast<PCRE2_SPTR>(r.Other.data()), r.Other.size(),
                          PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY, &error, &offset, nullptr));
        ASSERT_TRUE(code) << "the other engine refuses it, error " << error;
        const std::unique_ptr<pcre2_match_data, TDataFree> data(pcre2_match_data_create_from_pattern(code.get(), nullptr));

        for (int t = 0; t < 12; ++t) {
            const std::string text = gen.Text(t < 10 ? 8 : 40);
            const int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                                       data.get(), nullptr);
            ASSERT_TRUE(rc >= 0 || rc == PCRE2_ERROR_NOMATCH) << "the other engine failed: " << rc;
            bool want = rc >= 0;
            int wantPos = 0, wantLen = 0;
            if (want) {
                const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
                wantPos = static_cast<int>(ov[0]) + 1;
                wantLen = static_cast<int>(ov[1] - ov[0]);
                if (!text.empty() && ov[0] == text.size())
                    want = false;
            }
            const bool got = engine.Exec(text);
            ++compared;
            ASSERT_EQ(got, want) << "against \"" << text << "\"";
            if (got) {
                ++matched;
                EXPECT_EQ(engine.MatchPosition(0), wantPos) << "against \"" << text << "\"";
                EXPECT_EQ(engine.MatchLength(0), wantLen) << "against \"" << text << "\"";
            }
        }
    }
    EXPECT_GT(matched, compared / 4);
}
