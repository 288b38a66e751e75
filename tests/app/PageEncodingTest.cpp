#include <gtest/gtest.h>

#include <string>

#include "app/PageEncoding.h"

// A page counts as UTF-8 when it says so before its body, or when its bytes are UTF-8 with at
// least one character beyond ASCII; Windows-1252 text and declarations of other encodings do not.
TEST(PageEncoding, IsUtf8Page)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool declares, sequences;
    };
    const std::string body = "<body>\r\n<p>plain</p>\r\n</body>\r\n";
    for (const Case& c : std::initializer_list<Case>{
             {"META content charset", "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">" + body,
              true, false},
             {"META charset, upper case, quoted", "<HEAD><META CHARSET=\"UTF-8\"></HEAD>" + body, true, false},
             {"charset=utf8 without the dash", "<meta charset=utf8>" + body, true, false},
             {"XML declaration", "<?xml version=\"1.0\" encoding='UTF-8' ?>\n<html>" + body, true, false},
             {"XML declaration after a byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", true,
              true},
             {"style sheet rule", "@charset \"UTF-8\";\nbody { color: red }\n", true, false},
             {"another charset", "<meta charset=\"iso-8859-1\">" + body, false, false},
             {"a charset named in the body only", "<head></head><body><pre>charset=utf-8</pre></body>", false, false},
             {"an encoding outside an XML declaration", "<html><p encoding=\"utf-8\">" + body, false, false},
             {"UTF-8 text", "<p>caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x98\x80</p>", false, true},
             {"Windows-1252 text", "<p>caf\xE9 na\xEFve</p>", false, false},
             {"UTF-8 text with one Windows-1252 byte", "<p>caf\xC3\xA9 caf\xE9</p>", false, false},
             {"a cut sequence at the end", "<p>caf\xC3", false, false},
             {"an overlong form", "<p>\xC0\xAF</p>", false, false},
             {"a surrogate", "<p>\xED\xA0\x80</p>", false, false},
             {"past U+10FFFF", "<p>\xF4\x90\x80\x80</p>", false, false},
             {"ASCII only", "<p>" + std::string(100, 'a') + "</p>", false, false},
             {"empty", "", false, false},
         }) {
        EXPECT_EQ(DeclaresUtf8(c.bytes), c.declares) << c.name;
        EXPECT_EQ(HoldsUtf8Sequences(c.bytes), c.sequences) << c.name;
        EXPECT_EQ(IsUtf8Page(c.bytes), c.declares || c.sequences) << c.name;
    }
    // A multi-byte character after a long run of ASCII, and one cut by the end of the text.
    const std::string ascii(1000, 'x');
    EXPECT_TRUE(HoldsUtf8Sequences(ascii + "\xC3\xA9" + ascii));
    EXPECT_FALSE(HoldsUtf8Sequences(ascii + "\xE2\x86"));
}
