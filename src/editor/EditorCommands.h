#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Everything a user does with the keyboard in an editor becomes one of these numbers, which the
// command processor executes. 0 is no command; 1..1000 are the editor's own; numbers from
// ecUserFirst up belong to the application. A movement command's selecting twin is 100 higher.
using TCodeEditorCommand = uint16_t;

// Movement
inline constexpr TCodeEditorCommand ecNone = 0;
inline constexpr TCodeEditorCommand ecLeft = 1;
inline constexpr TCodeEditorCommand ecRight = 2;
inline constexpr TCodeEditorCommand ecUp = 3;
inline constexpr TCodeEditorCommand ecDown = 4;
inline constexpr TCodeEditorCommand ecWordLeft = 5;
inline constexpr TCodeEditorCommand ecWordRight = 6;
inline constexpr TCodeEditorCommand ecLineStart = 7;
inline constexpr TCodeEditorCommand ecLineEnd = 8;
inline constexpr TCodeEditorCommand ecPageUp = 9;
inline constexpr TCodeEditorCommand ecPageDown = 10;
inline constexpr TCodeEditorCommand ecPageLeft = 11;
inline constexpr TCodeEditorCommand ecPageRight = 12;
inline constexpr TCodeEditorCommand ecPageTop = 13;
inline constexpr TCodeEditorCommand ecPageBottom = 14;
inline constexpr TCodeEditorCommand ecEditorTop = 15;
inline constexpr TCodeEditorCommand ecEditorBottom = 16;
inline constexpr TCodeEditorCommand ecGotoXY = 17;

// Movement that extends the selection
inline constexpr TCodeEditorCommand ecSelLeft = 101;
inline constexpr TCodeEditorCommand ecSelRight = 102;
inline constexpr TCodeEditorCommand ecSelUp = 103;
inline constexpr TCodeEditorCommand ecSelDown = 104;
inline constexpr TCodeEditorCommand ecSelWordLeft = 105;
inline constexpr TCodeEditorCommand ecSelWordRight = 106;
inline constexpr TCodeEditorCommand ecSelLineStart = 107;
inline constexpr TCodeEditorCommand ecSelLineEnd = 108;
inline constexpr TCodeEditorCommand ecSelPageUp = 109;
inline constexpr TCodeEditorCommand ecSelPageDown = 110;
inline constexpr TCodeEditorCommand ecSelPageLeft = 111;
inline constexpr TCodeEditorCommand ecSelPageRight = 112;
inline constexpr TCodeEditorCommand ecSelPageTop = 113;
inline constexpr TCodeEditorCommand ecSelPageBottom = 114;
inline constexpr TCodeEditorCommand ecSelEditorTop = 115;
inline constexpr TCodeEditorCommand ecSelEditorBottom = 116;
inline constexpr TCodeEditorCommand ecSelGotoXY = 117;
inline constexpr TCodeEditorCommand ecSelectAll = 199;

// Editing
inline constexpr TCodeEditorCommand ecDeleteLastChar = 501;
inline constexpr TCodeEditorCommand ecDeleteChar = 502;
inline constexpr TCodeEditorCommand ecDeleteWord = 503;
inline constexpr TCodeEditorCommand ecDeleteLastWord = 504;
inline constexpr TCodeEditorCommand ecDeleteBOL = 505;
inline constexpr TCodeEditorCommand ecDeleteEOL = 506;
inline constexpr TCodeEditorCommand ecDeleteLine = 507;
inline constexpr TCodeEditorCommand ecClearAll = 508;
inline constexpr TCodeEditorCommand ecLineBreak = 509;
inline constexpr TCodeEditorCommand ecInsertLine = 510;
inline constexpr TCodeEditorCommand ecChar = 511;
inline constexpr TCodeEditorCommand ecImeStr = 550;

// Undo, redo and the clipboard
inline constexpr TCodeEditorCommand ecUndo = 601;
inline constexpr TCodeEditorCommand ecRedo = 602;
inline constexpr TCodeEditorCommand ecCut = 603;
inline constexpr TCodeEditorCommand ecCopy = 201;
inline constexpr TCodeEditorCommand ecPaste = 604;

// Scrolling, insert/overwrite mode, blocks, brackets, selection modes, completion (which the
// editor itself leaves alone)
inline constexpr TCodeEditorCommand ecScrollUp = 211;
inline constexpr TCodeEditorCommand ecScrollDown = 212;
inline constexpr TCodeEditorCommand ecScrollLeft = 213;
inline constexpr TCodeEditorCommand ecScrollRight = 214;
inline constexpr TCodeEditorCommand ecInsertMode = 221;
inline constexpr TCodeEditorCommand ecOverwriteMode = 222;
inline constexpr TCodeEditorCommand ecToggleMode = 223;
inline constexpr TCodeEditorCommand ecBlockIndent = 610;
inline constexpr TCodeEditorCommand ecBlockUnindent = 611;
inline constexpr TCodeEditorCommand ecTab = 612;
inline constexpr TCodeEditorCommand ecShiftTab = 613;
inline constexpr TCodeEditorCommand ecMatchBracket = 250;
inline constexpr TCodeEditorCommand ecNormalSelect = 231;
inline constexpr TCodeEditorCommand ecColumnSelect = 232;
inline constexpr TCodeEditorCommand ecLineSelect = 233;
inline constexpr TCodeEditorCommand ecAutoCompletion = 650;

// The first number of the application's commands
inline constexpr TCodeEditorCommand ecUserFirst = 1001;

// Bookmarks
inline constexpr TCodeEditorCommand ecGotoMarker0 = 301;
inline constexpr TCodeEditorCommand ecGotoMarker1 = 302;
inline constexpr TCodeEditorCommand ecGotoMarker2 = 303;
inline constexpr TCodeEditorCommand ecGotoMarker3 = 304;
inline constexpr TCodeEditorCommand ecGotoMarker4 = 305;
inline constexpr TCodeEditorCommand ecGotoMarker5 = 306;
inline constexpr TCodeEditorCommand ecGotoMarker6 = 307;
inline constexpr TCodeEditorCommand ecGotoMarker7 = 308;
inline constexpr TCodeEditorCommand ecGotoMarker8 = 309;
inline constexpr TCodeEditorCommand ecGotoMarker9 = 310;
inline constexpr TCodeEditorCommand ecSetMarker0 = 351;
inline constexpr TCodeEditorCommand ecSetMarker1 = 352;
inline constexpr TCodeEditorCommand ecSetMarker2 = 353;
inline constexpr TCodeEditorCommand ecSetMarker3 = 354;
inline constexpr TCodeEditorCommand ecSetMarker4 = 355;
inline constexpr TCodeEditorCommand ecSetMarker5 = 356;
inline constexpr TCodeEditorCommand ecSetMarker6 = 357;
inline constexpr TCodeEditorCommand ecSetMarker7 = 358;
inline constexpr TCodeEditorCommand ecSetMarker8 = 359;
inline constexpr TCodeEditorCommand ecSetMarker9 = 360;

struct TEditorCommandIdent {
    TCodeEditorCommand Value;
    const char* Name;
};

// Every command with its identifier, in registration order: a number is looked up in this order
// (the first entry with it wins).
extern const std::array<TEditorCommandIdent, 90> EditorCommandStrs;

// The number of an identifier, compared without regard to case. False when it is not a command.
bool IdentToEditorCommand(std::string_view Ident, TCodeEditorCommand& Command);
// The identifier of a number. False when no command has it.
bool EditorCommandToIdent(int Command, std::string& Ident);
