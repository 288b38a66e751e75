// The main window's tag insertion: the one road by which generated text (palette buttons, tag
// dialogs, the Enter keys) goes into the current document.
#include "MainForm.h"
#include "platform/KeyCodes.h"

namespace {

constexpr const char* SLineBreakTag = "<br>\r\n|";
constexpr const char* SParagraphTag = "<p>\r\n|";

}  // namespace

void TfrmEditor::InsertTag(const std::string& Open, const std::string& Close)
{
    InsertTag(TTagPieces{{Open}}, TTagPieces{{Close}});
}

void TfrmEditor::InsertTag(const TTagPieces& Open, const TTagPieces& Close)
{
    if (TCustomCodeEdit* editor = CurrentEditor())
        InsertTagText(*editor, Open, Close);
}

void TfrmEditor::InsertTagsForEnter(uint16_t Key, TShiftState Shift)
{
    if (Key != VK_RETURN)
        return;
    // Independent of each other: Shift+Alt+Enter inserts both tags.
    if ((Shift & ssShift) && CurrentEditor())
        InsertTag(SLineBreakTag, "");
    if ((Shift & ssAlt) && CurrentEditor())
        InsertTag(SParagraphTag, "");
}
