#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Colors.h"

// The text each tag dialog builds from its fields. A number is written as the dialog's spin box
// shows it. "Non-blank" means the text holds something besides blanks and control characters; the
// text itself is written untrimmed. Line breaks are CR LF. The defaults are a fresh dialog's.

// ---- links, lines, pictures and media ----------------------------------------------------------

struct THyperlinkFields {
    std::string Text;
    std::string URL = "http://";
    std::string Target;
};
std::string BuildHyperlinkTag(const THyperlinkFields& F);
// What choosing a link type puts into the URL field: the type and "//", nothing for "(other)",
// and no "//" for a mail address.
std::string HyperlinkTypeURL(const std::string& Type);

struct THorizLineFields {
    bool Centered = true;
    bool NoShade = false;
    int Width = 0;  // percent; 0 = the browser's
    int Size = 0;   // pixels; 0 = the browser's
    std::optional<TColor> Color;
};
std::string BuildHorizLineTag(const THorizLineFields& F);

struct TPictureFields {
    std::string Source;
    std::string Alternate;
    std::string Name;
    std::string Alignment;
    int Height = 0;
    int Width = 0;
    int HSpace = 0;
    int VSpace = 0;
    int Border = 0;
    std::string MouseOver;
    std::string MouseOut;
};
std::string BuildPictureTag(const TPictureFields& F);
// What the picture dialog's browse button puts into the source field for a chosen file: with
// Relative, the path from the page's folder ("img/a.gif", "../a.gif"); the full path while the page
// is untitled (DocumentPath empty) or when the file lies on another file system.
std::string PictureSourcePath(const std::string& DocumentPath, const std::string& FileName, bool Relative);

struct TSoundFields {
    std::string Source;
    bool Invisible = false;
    bool AutoStart = true;
};
std::string BuildSoundTag(const TSoundFields& F);

struct TIFrameFields {
    std::string Name;
    std::string Source;
    int Height = 0;
    int Width = 0;
};
std::string BuildIFrameTag(const TIFrameFields& F);

struct TActiveXFields {
    std::string ID;
    std::string ClassID;
    int Width = 0;
    int Height = 0;
    std::string Codebase = "http://";
};
std::string BuildActiveXTag(const TActiveXFields& F);

struct TAppletFields {
    std::string Code;
    int Width = 0;
    int Height = 0;
    std::string Codebase = "http://";
    // Name and value of each data row of the parameter grid, in order.
    std::vector<std::pair<std::string, std::string>> Params;
};
std::string BuildAppletTag(const TAppletFields& F);

// ---- forms, tables and lists -------------------------------------------------------------------

struct TFormFields {
    std::string Action;
    std::string Method;
};
std::string BuildFormTag(const TFormFields& F);

enum class TButtonMode { bmButton, bmSubmit, bmReset };
struct TButtonFields {
    TButtonMode Mode = TButtonMode::bmSubmit;
    std::string Name;
    std::string Value;
    int Size = 0;
};
std::string BuildButtonTag(const TButtonFields& F);

struct TEditBoxFields {
    bool Password = false;
    std::string Name;
    std::string Value;
    int Size = 0;
};
std::string BuildEditBoxTag(const TEditBoxFields& F);

struct TTextAreaFields {
    std::string Name;
    int Rows = 2;
    int Cols = 10;
    std::vector<std::string> Lines;
};
std::string BuildTextAreaTag(const TTextAreaFields& F);

struct TCheckRadioFields {
    bool Checkbox = true;
    std::string Name;
    bool Checked = false;
};
std::string BuildCheckRadioTag(const TCheckRadioFields& F);

struct TTableFields {
    std::string Caption;
    int Width = 0;  // percent
    int Border = 0;
    bool Center = true;
    std::vector<std::vector<std::string>> Cells = {{""}};
};
std::string BuildTableTag(const TTableFields& F);

struct TListFields {
    bool Ordered = true;
    std::string Marker = "1";
    std::vector<std::string> Items;
};
std::string BuildListTag(const TListFields& F);
// The marker types of an ordered or unordered list, in the order the dialog offers them.
std::vector<std::string> ListMarkerTypes(bool Ordered);
