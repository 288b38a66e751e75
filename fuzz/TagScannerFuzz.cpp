// The quick tag scanner on any page, and the attribute reader on any tag contents: no crash, and
// every reported tag name is non-empty and holds no blank or ">".
#include "FuzzMarkup.h"
#include "app/HTMLParse.h"

namespace {

void Found(void*, const std::string& Name, const std::string& Contents)
{
    if (Name.empty() || Name.find_first_of(" >") != std::string::npos)
        fuzz::Fail("a tag name that is empty or holds a blank or \">\"");
    for (const char* name : {"SRC", "HREF", "NAME", "BACKGROUND", ""})
        THTMLParse::GetAttribute(name, Contents);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    THTMLParse parse;
    parse.Lines().SetText(std::string_view(reinterpret_cast<const char*>(Data), Size));
    parse.OnOpenTag = TOnFoundTag(&Found, nullptr);
    parse.OnCloseTag = TOnFoundTag(&Found, nullptr);
    parse.Execute();
    return 0;
}
