/*
 * Checks how a font is kept in a settings file as one text of five comma-separated fields: name,
 * colour, size, pitch letter and style letters. The tests that use a file write it through one
 * TINIFontFile, call UpdateFile, and read it with a second object, so the result depends on what
 * reached the file. MakeFont builds the expected fonts, SameAs compares them, and Describe shows
 * the differing values when a comparison fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TestSandbox.h"
#include "app/IniFontFile.h"
#include "platform/FileSystem.h"

namespace {

// Leaves the charset as a new TFont has it, which is also what a font read from a complete text is
// expected to have.
TFont MakeFont(const std::string& name, TColor color, int size, TFontPitch pitch, TFontStyles style)
{
    TFont f;
    f.SetName(name);
    f.SetColor(color);
    f.SetSize(size);
    f.SetPitch(pitch);
    f.SetStyle(style);
    return f;
}

// Used in failure messages only. The pitch is cast because std::to_string does not take a scoped
// enum.
std::string Describe(const TFont& f)
{
    return f.Name() + " color=" + std::to_string(f.Color()) + " size=" + std::to_string(f.Size()) +
           " pitch=" + std::to_string(static_cast<int>(f.Pitch())) + " style=" + std::to_string(f.Style()) +
           " charset=" + std::to_string(f.Charset());
}

}  // namespace

// What WriteFont stores is read back by a new file object as the same font, and the stored text
// has the documented layout, which existing settings files rely on.
TEST(IniFontFile, WriteFontThenReadFontRoundTrips)
{
    struct Case {
        TFont font;
        const char* text;
    };
    // Style letters come out in the fixed order b, i, u, s, whatever order the flags were combined
    // in. A colour without a name is written as "$" and eight hex digits, so clSystemColor | 0x1F
    // gives $8000001F. With no style the text still ends in a comma.
    const Case cases[] = {
        {MakeFont("Courier New", clBlack, 10, TFontPitch::fpFixed, fsBold | fsItalic), "Courier New,clBlack,10,f,bi"},
        {MakeFont("Arial", clNavy, 12, TFontPitch::fpVariable, 0), "Arial,clNavy,12,v,"},
        {MakeFont("DejaVu Sans Mono", clWindowText, 9, TFontPitch::fpDefault,
                  fsBold | fsItalic | fsUnderline | fsStrikeOut),
         "DejaVu Sans Mono,clWindowText,9,d,bius"},
        {MakeFont("Liberation Mono", 0x00123456, 72, TFontPitch::fpFixed, fsStrikeOut | fsUnderline),
         "Liberation Mono,$00123456,72,f,us"},
        {MakeFont("Sans", clSystemColor | 0x1F, 7, TFontPitch::fpVariable, fsUnderline), "Sans,$8000001F,7,v,u"},
    };
    const std::string path = TestSandbox::AppFolder() + "fonts.ini";
    for (const Case& c : cases) {
        {
            // The inner block ends the writer's life before the reader opens the same file.
            TINIFontFile ini(path);
            ini.WriteFont("Options", "EditorFont", c.font);
            ini.UpdateFile();
        }
        TINIFontFile ini(path);
        // Checks the raw text too, since a changed format that still reads back correctly would
        // break existing files.
        EXPECT_EQ(ini.ReadString("Options", "EditorFont", ""), c.text);
        TFont read;
        TFont& result = ini.ReadFont("Options", "EditorFont", read);
        EXPECT_EQ(&result, &read);
        EXPECT_TRUE(read.SameAs(c.font)) << c.text << " read as " << Describe(read);
    }
}

// Every whole point size survives the trip through the font's pixel height.
TEST(IniFontFile, EverySizeRoundTrips)
{
    // Converts directly between font and text, without a file. A rounding error in the height
    // would show up as a size that is off by one.
    for (int size = 1; size <= 200; ++size) {
        const TFont font = MakeFont("Arial", clBlack, size, TFontPitch::fpDefault, 0);
        TFont read;
        ASSERT_TRUE(TINIFontFile::TextToFont(TINIFontFile::FontToText(font), read));
        EXPECT_EQ(read.Size(), size);
    }
}

TEST(IniFontFile, ReadFontAcceptsOnlyCompleteValidTexts)
{
    // Differs from the fonts in the table in name, colour, size and style, so a read that fails
    // halfway but has already changed something is noticed.
    const TFont original = [] {
        TFont f = MakeFont("Original", clRed, 20, TFontPitch::fpFixed, fsItalic);
        f.SetCharset(0);
        return f;
    }();
    struct Case {
        const char* value;  // nullptr: no such key
        bool changes;
        TFont want;
    };
    // The fourth comma decides whether a text is complete: "12,v" is refused, while "12,v," has an
    // empty style. Sizes from 1 to 400 are accepted. Unknown style letters are ignored, and
    // letters after a further comma still count, so "ub,i" gives three styles. Pitch letters are
    // case-sensitive: "F", like the unknown "q", gives the default pitch. The number -2147483643
    // is 0x80000005 as a signed value, which is clWindow.
    const Case cases[] = {
        // Fields missing: the font stays as it was.
        {nullptr, false, original},
        {"", false, original},
        {"Arial", false, original},
        {"Arial,clNavy", false, original},
        {"Arial,clNavy,12", false, original},
        {"Arial,clNavy,12,", false, original},
        {"Arial,clNavy,12,v", false, original},
        // A field that does not convert: the font stays as it was.
        {"Arial,Navy,12,v,b", false, original},
        {"Arial,,12,v,b", false, original},
        {"Arial,clNavy,big,v,b", false, original},
        {"Arial,clNavy,12.5,v,b", false, original},
        // A size no screen font has (every glyph would draw as a box): read as a malformed text.
        {"Arial,clNavy,100000000,v,b", false, original},
        {"Arial,clNavy,401,v,b", false, original},
        {"Arial,clNavy,0,v,b", false, original},
        {"Arial,clNavy,-12,v,b", false, original},
        {"Arial,clNavy,1,v,", true, MakeFont("Arial", clNavy, 1, TFontPitch::fpVariable, 0)},
        {"Arial,clNavy,400,v,", true, MakeFont("Arial", clNavy, 400, TFontPitch::fpVariable, 0)},
        // Complete texts; the rest of the font comes from a default font (so the charset too).
        {"Arial,clNavy,12,v,", true, MakeFont("Arial", clNavy, 12, TFontPitch::fpVariable, 0)},
        {"Arial,clNavy,12,v,bx", true, MakeFont("Arial", clNavy, 12, TFontPitch::fpVariable, fsBold)},
        {"Arial,clNavy,12,v,sb", true, MakeFont("Arial", clNavy, 12, TFontPitch::fpVariable, fsBold | fsStrikeOut)},
        {"Arial,clnavy,12,f,ub,i", true,
         MakeFont("Arial", clNavy, 12, TFontPitch::fpFixed, fsUnderline | fsBold | fsItalic)},
        {"Arial,$00FF8000,12,q,", true, MakeFont("Arial", 0x00FF8000, 12, TFontPitch::fpDefault, 0)},
        {"Arial,255,8,F,", true, MakeFont("Arial", 255, 8, TFontPitch::fpDefault, 0)},
        {"Arial,-2147483643,8,d,", true, MakeFont("Arial", clWindow, 8, TFontPitch::fpDefault, 0)},
    };
    const std::string path = TestSandbox::AppFolder() + "orvane.ini";
    for (const Case& c : cases) {
        {
            TINIFontFile ini(path);
            // Clears the previous case's value, so that a case with nullptr really finds no key.
            ini.EraseSection("Options");
            if (c.value)
                ini.WriteString("Options", "EditorFont", c.value);
            ini.UpdateFile();
        }
        const TINIFontFile ini(path);
        TFont font = original;
        int changes = 0;
        // Attached after the copy from original, so only changes made by ReadFont are counted.
        font.OnChange = TNotifyEvent([](void* data, TObject*) { ++*static_cast<int*>(data); }, &changes);
        TFont& result = ini.ReadFont("Options", "EditorFont", font);
        const std::string label = c.value ? c.value : "(missing)";
        EXPECT_EQ(&result, &font) << label;
        EXPECT_TRUE(font.SameAs(c.want)) << label << " gave " << Describe(font);
        // A successful read must notify exactly once, not once per property, and a refused text
        // must not notify at all.
        EXPECT_EQ(changes, c.changes ? 1 : 0) << label;
    }
}
