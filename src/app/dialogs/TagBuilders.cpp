/*
 * Turns the fields of each tag dialog into HTML text. A builder starts with the opening tag and
 * appends attributes in a fixed order, leaving out optional ones whose fields are blank, empty or
 * 0. Many attributes carry a trailing blank as separator, and the builders that use Closed have
 * the last one trimmed before the end of the tag is added; the others write the ">" themselves. No
 * state is kept between calls.
 */
#include "TagBuilders.h"

#include "app/SnipUtil.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/SysUtils.h"

namespace {

constexpr const char* CRLF = "\r\n";

bool NonBlank(const std::string& S) { return !IsBlankText(S); }

// The pieces joined, blanks and control characters taken from both ends, and End added.
std::string Closed(const std::string& Pieces, const char* End = ">") { return Trim(Pieces) + End; }

// NAME="value" and a blank, the way most attributes are written.
std::string Attribute(const char* Name, const std::string& Value)
{
    // Name may bring the start of the tag along: "<IMG SRC" with "a.gif" gives <IMG SRC="a.gif"
    // and a blank.
    return std::string(Name) + "=\"" + Value + "\" ";
}

std::string Number(int Value) { return std::to_string(Value); }

}  // namespace

// ---- links, lines, pictures and media ----------------------------------------------------------

std::string BuildHyperlinkTag(const THyperlinkFields& F)
{
    std::string s = "<A HREF=\"" + F.URL + "\"";
    // The blank stands in front here because this tag is finished without Closed.
    if (NonBlank(F.Target))
        s += " TARGET=\"" + F.Target + "\"";
    return s + ">" + F.Text + "</A>";
}

std::string HyperlinkTypeURL(const std::string& Type)
{
    std::string url = Type.find('(') == std::string::npos ? Type + "//" : "";
    if (AnsiUpperCase(Type).find("MAILTO:") != std::string::npos)
        for (size_t pos = url.find("//"); pos != std::string::npos; pos = url.find("//"))
            url.erase(pos, 2);
    return url;
}

std::string BuildHorizLineTag(const THorizLineFields& F)
{
    std::string s = F.Centered ? "<CENTER>\r\n<HR " : "<HR ";
    if (F.Width > 0)
        s += "WIDTH=\"" + Number(F.Width) + "%\" ";
    if (F.Size > 0)
        s += Attribute("SIZE", Number(F.Size));
    if (F.NoShade)
        s += "NOSHADE ";
    // Tests whether a color was chosen, not its value, so no color is taken for "none".
    if (F.Color)
        s += " COLOR=\"#" + ColorToHtml(*F.Color) + "\" ";
    // The rule must be closed before </CENTER> is added. Width 50 and Size 2 give <HR WIDTH="50%"
    // SIZE="2">.
    s = Closed(s);
    if (F.Centered)
        s += "\r\n</CENTER>";
    return s;
}

std::string BuildPictureTag(const TPictureFields& F)
{
    std::string s = Attribute("<IMG SRC", F.Source);
    if (NonBlank(F.Alternate))
        s += Attribute("ALT", F.Alternate);
    if (NonBlank(F.Name))
        s += Attribute("NAME", F.Name);
    if (NonBlank(F.Alignment))
        s += Attribute("ALIGN", F.Alignment);
    // Written even at 0, since 0 has a meaning of its own: it asks for no border, for instance
    // around a linked picture.
    s += Attribute("BORDER", Number(F.Border));
    if (F.Height > 0)
        s += Attribute("HEIGHT", Number(F.Height));
    if (F.Width > 0)
        s += Attribute("WIDTH", Number(F.Width));
    if (F.HSpace > 0)
        s += Attribute("HSPACE", Number(F.HSpace));
    if (F.VSpace > 0)
        s += Attribute("VSPACE", Number(F.VSpace));
    if (NonBlank(F.MouseOver))
        s += Attribute(" onMouseOver", F.MouseOver);
    if (NonBlank(F.MouseOut))
        s += Attribute(" onMouseOut", F.MouseOut);
    return Closed(s);
}

std::string PictureSourcePath(const std::string& DocumentPath, const std::string& FileName, bool Relative)
{
    if (!Relative || DocumentPath.empty())
        return FileName;
    const std::string folder = ExtractFilePath(DocumentPath);
    // Files on different mounts are given by their full path instead of a relative one.
    if (!IsOnSameMount(folder, FileName))
        return FileName;
    return ExtractRelativePath(folder, FileName);
}

std::string BuildSoundTag(const TSoundFields& F)
{
    std::string s = Attribute("<EMBED SRC", F.Source);
    if (F.Invisible)
        s += "HIDDEN=TRUE ";
    // Written in both cases, so that the result does not hang on a player's default.
    s += F.AutoStart ? " AUTOSTART=TRUE " : " AUTOSTART=FALSE ";
    return Closed(s);
}

std::string BuildIFrameTag(const TIFrameFields& F)
{
    std::string s = "<IFRAME ";
    if (NonBlank(F.Name))
        s += Attribute("NAME", F.Name);
    if (F.Height > 0)
        s += "HEIGHT=" + Number(F.Height) + " ";
    if (F.Width > 0)
        s += "WIDTH=" + Number(F.Width) + " ";
    s += Attribute("SRC", F.Source);
    // The ending carries the end tag too, because Closed trims just the text before it.
    return Closed(s, "></IFRAME>");
}

std::string BuildActiveXTag(const TActiveXFields& F)
{
    std::string s = Attribute("<OBJECT CLASSID", F.ClassID);
    // The ID is written as the NAME attribute; a text of blanks counts as given, unlike with
    // NonBlank.
    if (!F.ID.empty())
        s += Attribute("NAME", F.ID);
    s += Attribute("CODEBASE", F.Codebase);
    s += "WIDTH=" + Number(F.Width) + " ";
    // Width and height are written even at 0, and the ">" follows directly, so nothing is left to
    // trim.
    s += "HEIGHT=" + Number(F.Height) + ">";
    return s + CRLF + "<!--If there are any PARAM's there should be here-->" + CRLF + "</OBJECT>";
}

std::string BuildAppletTag(const TAppletFields& F)
{
    std::string s = Attribute("<APPLET CODE", F.Code) + Attribute("CODEBASE", F.Codebase) + "WIDTH=" +
                    Number(F.Width) + " HEIGHT=" + Number(F.Height) + ">" + CRLF;
    // Rows without a name are skipped, but an empty value is kept: "speed" and "5" give <PARAM
    // NAME="speed" VALUE="5">.
    for (const auto& [name, value] : F.Params)
        if (NonBlank(name))
            s += Attribute("<PARAM NAME", name) + "VALUE=\"" + value + "\">" + CRLF;
    return s + "</APPLET>";
}

// ---- forms, tables and lists -------------------------------------------------------------------

std::string BuildFormTag(const TFormFields& F)
{
    // The two line breaks leave an empty line between the tags for the form's content.
    return "<FORM METHOD=\"" + F.Method + "\" ACTION=\"" + F.Action + "\">\r\n\r\n</FORM>";
}

std::string BuildButtonTag(const TButtonFields& F)
{
    std::string s;
    // There is no default case: a new mode needs its own line here, or the tag would lack its
    // beginning.
    switch (F.Mode) {
    case TButtonMode::bmButton: s = "<INPUT TYPE=\"button\" "; break;
    case TButtonMode::bmSubmit: s = "<INPUT TYPE=\"submit\" "; break;
    case TButtonMode::bmReset: s = "<INPUT TYPE=\"reset\" "; break;
    }
    if (!F.Name.empty())
        s += Attribute("NAME", F.Name);
    if (!F.Value.empty())
        s += Attribute("VALUE", F.Value);
    if (F.Size > 0)
        s += Attribute("SIZE", Number(F.Size));
    return Closed(s);
}

std::string BuildEditBoxTag(const TEditBoxFields& F)
{
    std::string s = "<INPUT TYPE=\"";
    s += F.Password ? "password\" " : "text\" ";
    if (!F.Name.empty())
        s += Attribute("NAME", F.Name);
    if (!F.Value.empty())
        s += Attribute("VALUE", F.Value);
    if (F.Size > 0)
        s += Attribute("SIZE", Number(F.Size));
    return Closed(s);
}

std::string BuildTextAreaTag(const TTextAreaFields& F)
{
    std::string s = "<TEXTAREA ";
    if (!F.Name.empty())
        s += Attribute("NAME", F.Name);
    s += Attribute("ROWS", Number(F.Rows));
    // HTML ignores a line break right after the opening tag, so this one does not show as an empty
    // first line.
    s += "COLS=\"" + Number(F.Cols) + "\">\r\n";
    for (const std::string& line : F.Lines)
        s += line + CRLF;
    return s + "</TEXTAREA>";
}

std::string BuildCheckRadioTag(const TCheckRadioFields& F)
{
    std::string s = "<INPUT TYPE=\"";
    s += F.Checkbox ? "CHECKBOX" : "RADIO";
    s += "\" ";
    if (!F.Name.empty())
        s += Attribute(" NAME", F.Name);
    // CHECKED works by its presence and takes no value.
    if (F.Checked)
        s += " CHECKED ";
    return Closed(s);
}

std::string BuildTableTag(const TTableFields& F)
{
    std::string s;
    if (F.Center)
        s = "<CENTER>\r\n<TABLE WIDTH=\"" + Number(F.Width) + "%\" BORDER=\"" + Number(F.Border);
    else
        s = "<TABLE WIDTH=\"" + Number(F.Width) + "%\" BORDER=\"" + Number(F.Border);
    // Ends the BORDER value that both branches left open: Width 80 and Border 1 give <TABLE
    // WIDTH="80%" BORDER="1">.
    s += "\">";
    s += CRLF;
    if (NonBlank(F.Caption))
        s += "<CAPTION>" + F.Caption + "</CAPTION>\r\n";
    for (const std::vector<std::string>& row : F.Cells) {
        s += "<TR>\r\n";
        for (const std::string& cell : row)
            s += "  <TD>" + cell + "  </TD>\r\n";
        s += "</TR>\r\n";
    }
    // The last row has already ended its line, so the uncentered form has an empty line before its
    // end tag.
    s += F.Center ? "</TABLE>\r\n</CENTER>" : "\r\n</TABLE>";
    return s;
}

std::string BuildListTag(const TListFields& F)
{
    const char* kind = F.Ordered ? "OL" : "UL";
    std::string s = "<" + std::string(kind);
    // An empty marker leaves the choice to the browser.
    if (!F.Marker.empty())
        s += " TYPE=\"" + F.Marker + "\"";
    s += ">";
    for (const std::string& item : F.Items)
        s += "\r\n<LI>\r\n" + item + "\r\n</LI>";
    // Unlike the other builders, this one ends its text with a line break.
    return s + CRLF + "</" + kind + ">" + CRLF;
}

std::vector<std::string> ListMarkerTypes(bool Ordered)
{
    // These are values of the TYPE attribute, where case counts: "a" numbers with small letters,
    // "A" with capitals.
    if (Ordered)
        return {"1", "a", "A", "i", "I"};
    return {"disc", "square", "circle"};
}
