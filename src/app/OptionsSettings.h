#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Colors.h"
#include "platform/Font.h"

class TINIFontFile;

// What the Options dialog shows from the settings file and writes back on OK, as data: the
// [Options] keys it owns and the [AutoComplete] list.

// The editor's look as the dialog's preview holds it. The preview's own values are the defaults
// of the keys that have none of their own.
struct TEditorLook {
    TFont Font;
    TColor Background = clWindow;
    TColor GutterColor = clBtnFace;
    int GutterWidth = 30;
    bool LineNumbers = false;
    TColor SelForeColor = clHighlightText;
    TColor SelBackColor = clHighlight;
    int RightEdge = 80;
};

struct TOptionsSettings {
    bool StartWithEmpty = false;
    bool FixTabs = true;
    bool FixTags = true;
    bool PrettyHTML = true;
    bool UnPrettyHTMLOnSave = true;
    bool ReloadProject = true;
    bool ShowOpenedMsg = true;
    // 0 lower case, 1 upper case, anything else leaves tags alone.
    int FixTagsOnOpen = 0;
    TEditorLook Look;
    std::vector<std::string> AutoComplete;
};

// Every key with the default its readers use; Preview gives the defaults of the look keys.
// ShowOpenedMsg reads as the document opener reads it (on when the key is missing), so that the
// dialog shows the value in force and OK keeps it. The completion list comes in file order.
TOptionsSettings ReadOptionsSettings(const TINIFontFile& File, const TEditorLook& Preview);
// Writes the [Options] keys in the dialog's order (StartWithEmpty, FixTabs, FixTags, PrettyHTML,
// UnPrettyHTMLOnSave, ReloadProject, FixTagsOnOpen, LineNumbers, EditorBackground, SelForeColor,
// SelBackColor, GutterWidth, GutterColor, RightEdge, EditorFont, ShowOpenedMsg), then replaces
// [AutoComplete] by the list (Line1, Line2, ...; empty entries as empty values). Nothing reaches
// the disk before the file's UpdateFile.
void WriteOptionsSettings(TINIFontFile& File, const TOptionsSettings& Settings);

// The completion list as the dialog shows it: sorted without regard to case.
std::vector<std::string> SortCompletionList(std::vector<std::string> Words);
// The lines of a text box's text: split at CR, LF or CR LF; a final line end adds no line, so
// the Enter typed after the last word makes no empty entry. Empty lines between are kept.
std::vector<std::string> TextBoxLines(std::string_view Text);
std::string JoinTextBoxLines(const std::vector<std::string>& Lines);

// Line numbers need a gutter of at least 56 pixels; a narrower one garbles the text.
inline constexpr int MinLineNumberGutterWidth = 56;
int GutterWidthRule(int Width, bool LineNumbers);

// The item of the three "When fixing tags" choices a stored FixTagsOnOpen selects: its own item
// for 0-2; a larger value (which also leaves tags alone) the last item; a negative one none (-1).
int FixTagsRadioIndex(int Value);
