// Painting: the gutter (line numbers and mark glyphs), the margin and the text lines, all in fixed
// character cells through the text drawer.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Canvas.h"
#include "CustomCodeEdit.h"
#include "TextDrawer.h"
#include "highlighterbase/TextUtils.h"
#include "platform/CodePage.h"
#include "platform/SysUtils.h"

namespace {

// The editor's own bookmark glyphs: ten glyphs of 11 x 14 pixels in one strip, drawn by the canvas.
constexpr int InternalGlyphCount = 10;
constexpr int InternalStripWidth = 110;
constexpr int InternalGlyphWidth = (InternalStripWidth + InternalGlyphCount / 2) / InternalGlyphCount;
constexpr int InternalGlyphHeight = 14;

// A line too low for a glyph shows the glyph's middle rows; a higher one centres it.
void DrawInternalGlyph(TCanvas& Canvas, int Number, int X, int Y, int LineHeight)
{
    if (Number < 0 || Number >= InternalGlyphCount)
        return;
    if (LineHeight < InternalGlyphHeight) {
        Canvas.DrawInternalGlyph(Number, {X, Y, X + InternalGlyphWidth, Y + LineHeight},
                                 (InternalGlyphHeight - LineHeight) / 2);
    } else {
        const int top = Y + (LineHeight - InternalGlyphHeight) / 2;
        Canvas.DrawInternalGlyph(Number, {X, top, X + InternalGlyphWidth, top + InternalGlyphHeight}, 0);
    }
}

// Fills the rectangle with the canvas's current background colour.
void FillRectOpaque(TCanvas& Canvas, const TRect& Rect)
{
    Canvas.ExtTextOut(Rect.Left, Rect.Top, ETO_OPAQUE, &Rect, {}, nullptr);
}

// Whether the 1-based position I of Text is the second byte of a double-byte character.
bool IsTrailByte(std::string_view Text, int I)
{
    if (I < 2 || I > static_cast<int>(Text.size()) ||
        !IsDBCSLeadByte(static_cast<unsigned char>(Text[static_cast<size_t>(I - 2)])))
        return false;
    int k = 1;
    while (k < I)
        k += IsDBCSLeadByte(static_cast<unsigned char>(Text[static_cast<size_t>(k - 1)])) ? 2 : 1;
    return k > I;
}

// Keeps the drawer's drawing bracket balanced when a highlighter throws.
class TDrawingScope {
public:
    TDrawingScope(TTextDrawer& Drawer, TCanvas& Canvas) : FDrawer(Drawer) { FDrawer.StartDrawing(&Canvas); }
    ~TDrawingScope() { FDrawer.StopDrawing(); }
    TDrawingScope(const TDrawingScope&) = delete;
    TDrawingScope& operator=(const TDrawingScope&) = delete;

private:
    TTextDrawer& FDrawer;
};

// The state of one paint of the text area: the clip, the visible selection, the current line's
// colours and selection, and the run of adjacent tokens that can be drawn in one call.
class TLinesPainter {
public:
    TLinesPainter(TCustomCodeEdit& Edit, TCanvas& Canvas, const TRect& Clip, int FirstCol, int LastCol,
                  TColor EditorBG, bool DrawEdge, int EdgeX)
        : E(Edit),
          C(Canvas),
          D(Edit.TextDrawer()),
          FClip(Clip),
          FFirstCol(FirstCol),
          FLastCol(LastCol),
          FEditorBG(EditorBG),
          FDrawEdge(DrawEdge),
          FEdgeX(EdgeX)
    {
        FRunText.reserve(static_cast<size_t>(std::max(128, Edit.VisibleColumns())));
    }

    void ComputeSelection(int FirstLine, int LastLine);
    void PaintLines(int FirstLine, int LastLine);

private:
    int ColumnToX(int Col) const { return (Col - 1) * E.CellWidth() + E.TextOriginX(); }
    void SetLineSelection(int Line, std::string_view Text);
    void LineColors()
    {
        D.SetForeground(FLineFG);
        D.SetBackground(FLineBG);
    }
    void SelectionColors()
    {
        D.SetForeground(FSelFG);
        D.SetBackground(FSelBG);
    }
    void DrawPiece(std::string_view Text, int Before, int First, int Last);
    void PaintPlainLine(std::string_view Text);
    void PaintHighlightedLine(std::string_view Text, int Line);
    void AddToken(std::string_view Text, int Pos, TColor FG, TColor BG, TFontStyles Style);
    void FlushRun(bool Fill);
    void FillPiece(int Right);

    TCustomCodeEdit& E;
    TCanvas& C;
    TTextDrawer& D;
    TRect FClip;
    int FFirstCol, FLastCol;
    TColor FEditorBG;
    bool FDrawEdge;
    int FEdgeX;

    // The visible selection, in display columns.
    bool FSelVisible = false;
    TSelectionMode FSelMode = smNormal;
    TPoint FSelStart, FSelEnd;

    // The current line.
    int FSelStartCol = 0, FSelEndCol = 0;
    bool FComplex = false, FWholeSelected = false, FSpecial = false;
    TColor FBaseFG = 0, FBaseBG = 0;  // the line's own colours, for tokens without an attribute
    TColor FLineFG = 0, FLineBG = 0, FSelFG = 0, FSelBG = 0;
    TRect FLineRect, FTokenRect;

    // The token run.
    std::string FRunText;
    int FRunCol = 0;  // the 0-based display column before its first character
    TColor FRunFG = 0, FRunBG = 0;
    TFontStyles FRunStyle = 0;
};

void TLinesPainter::ComputeSelection(int FirstLine, int LastLine)
{
    FSelVisible = false;
    FSelMode = E.SelectionMode();
    const bool focused = E.Host() && E.Host()->Focused();
    if ((E.HideSelection() && !focused) || E.RawBlockBegin() == E.RawBlockEnd())
        return;
    FSelStart = E.BlockBegin();
    FSelEnd = E.BlockEnd();
    if (FSelMode == smColumn && FSelStart.X > FSelEnd.X)
        std::swap(FSelStart.X, FSelEnd.X);
    if (FSelEnd.Y < FirstLine || FSelStart.Y > LastLine)
        return;
    FSelVisible = true;
    FSelStart.X = CharToDisplayColumn(E, FSelStart).X;
    FSelEnd.X = CharToDisplayColumn(E, FSelEnd).X;
}

void TLinesPainter::SetLineSelection(int Line, std::string_view Text)
{
    FSelStartCol = 0;
    FSelEndCol = 0;
    FComplex = false;
    FWholeSelected = false;
    if (!FSelVisible || Line < FSelStart.Y || Line > FSelEnd.Y)
        return;
    int start = FFirstCol;
    int end = FLastCol + 1;
    bool complex = false;
    if (FSelMode == smColumn || (FSelMode == smNormal && Line == FSelStart.Y)) {
        if (FSelStart.X > FLastCol)
            return;
        if (FSelStart.X > FFirstCol) {
            start = FSelStart.X;
            complex = true;
        }
    }
    if (FSelMode == smColumn || (FSelMode == smNormal && Line == FSelEnd.Y)) {
        if (FSelEnd.X < FFirstCol)
            return;
        if (FSelEnd.X < FLastCol) {
            end = FSelEnd.X;
            complex = true;
        }
    }
    if (FSelMode == smColumn)
        TCustomCodeEdit::AlignColumnsToCharacters(std::string(Text), start, end);
    FSelStartCol = start;
    FSelEndCol = end;
    FComplex = complex;
    FWholeSelected = !complex && start > 0;
}

void TLinesPainter::PaintLines(int FirstLine, int LastLine)
{
    TCustomHighlighter* highlighter = E.Highlighter();
    const TExpandTabsProc expand = SelectTabExpander(E.TabWidth());
    std::string buffer;
    const int lineHeight = E.LineHeight();
    for (int line = FirstLine; line <= LastLine; ++line) {
        const std::string_view text = expand(E.Lines()[line - 1], E.TabWidth(), buffer);
        SetLineSelection(line, text);

        const int top = (line - E.TopLine()) * lineHeight;
        FLineRect = {FClip.Left, top, FClip.Right, top + lineHeight};
        FLineFG = E.Font().Color();
        FLineBG = FEditorBG;
        FSpecial = E.DoOnSpecialLineColors(line, FLineFG, FLineBG);
        FBaseFG = FLineFG;
        FBaseBG = FLineBG;
        if (FSpecial) {
            FSelFG = FLineBG;
            FSelBG = FLineFG;
        } else {
            FSelFG = E.SelectedColor().Foreground();
            FSelBG = E.SelectedColor().Background();
        }
        FTokenRect = FLineRect;

        if (!highlighter)
            PaintPlainLine(text);
        else
            PaintHighlightedLine(text, line);

        if (FDrawEdge)
            C.Line(FEdgeX, FLineRect.Top, FEdgeX, FLineRect.Bottom + 1, ColorToRGB(E.RightEdgeColor()), 1);
    }
}

void TLinesPainter::DrawPiece(std::string_view Text, int Before, int First, int Last)
{
    if (Last < First || FTokenRect.IsEmpty())
        return;
    int x = ColumnToX(First);
    int i = First - Before;
    const int n = static_cast<int>(Text.size());
    if (i <= n) {
        // A double-byte character cut at the piece's left side is drawn whole.
        if (i > 1 && IsTrailByte(Text, i)) {
            --i;
            x -= E.CellWidth();
        }
        const int count = std::min(Last - Before - i + 1, n - i + 1);
        D.CellTextOut(x, FTokenRect.Top, ETO_CLIPPED | ETO_OPAQUE, &FTokenRect,
                      Text.substr(static_cast<size_t>(i - 1), static_cast<size_t>(count)));
    } else {
        D.CellTextOut(x, FTokenRect.Top, ETO_OPAQUE, &FTokenRect, {});
    }
    FTokenRect.Left = FTokenRect.Right;
}

void TLinesPainter::PaintPlainLine(std::string_view Text)
{
    if (!FComplex) {
        if (FWholeSelected)
            SelectionColors();
        else
            LineColors();
        DrawPiece(Text, 0, FFirstCol, FLastCol);
        return;
    }
    auto piece = [&](int first, int last) {
        FTokenRect.Left = std::max(ColumnToX(first), FLineRect.Left);
        FTokenRect.Right = std::min(ColumnToX(last), FLineRect.Right);
        DrawPiece(Text, 0, first, last);
    };
    LineColors();
    piece(FFirstCol, FSelStartCol);
    piece(FSelEndCol, FLastCol);
    SelectionColors();
    piece(FSelStartCol, FSelEndCol);
}

void TLinesPainter::PaintHighlightedLine(std::string_view Text, int Line)
{
    TCustomHighlighter& h = *E.Highlighter();
    const TRange range = E.Lines().Ranges(Line - 1);
    h.SetRange(range);
    h.SetLine(Text, Line - 1);
    FRunText.clear();
    // The tokens that end before the first painted column are read, for the highlighter's state,
    // but not drawn; on a long line from the nearest saved state before them.
    E.LineCheckpoints().NextToPosition(h, Line - 1, range, Text, FFirstCol - 1);
    int scanned = h.GetTokenPos();  // where the highlighter's tokens end (they are contiguous)
    bool pastEdge = false;
    while (!h.EndOfLine()) {
        const int pos = h.GetTokenPos();
        // Nothing after the last painted column is read, kept or drawn.
        if (pos >= FLastCol) {
            pastEdge = true;
            break;
        }
        const std::string_view token = h.GetToken();
        const int end = pos + static_cast<int>(token.size());
        if (const THighlighterAttributes* attr = h.GetTokenAttribute())
            AddToken(token, pos, attr->Foreground(), attr->Background(), attr->Style());
        else
            AddToken(token, pos, FBaseFG, FBaseBG, E.Font().Style());
        scanned = std::max(scanned, end);
        h.Next();
    }
    // A highlighter's tokens stop at a NUL byte, but the line goes on: the rest of it is text all
    // the same, shown in the line's own colours.
    const int length = static_cast<int>(Text.size());
    if (!pastEdge && scanned < length && length >= FFirstCol)
        AddToken(Text.substr(static_cast<size_t>(scanned)), scanned, FBaseFG, FBaseBG, E.Font().Style());
    FlushRun(true);
}

void TLinesPainter::AddToken(std::string_view Text, int Pos, TColor FG, TColor BG, TFontStyles Style)
{
    if (FG == clNone)
        FG = E.Font().Color();
    if (BG == clNone)
        BG = FEditorBG;
    const bool blank = !FRunText.empty() && IsAllSpaces(Text);
    // No character after the last painted column is drawn: a token of megabytes is not copied.
    if (Pos + static_cast<int>(Text.size()) > FLastCol)
        Text = Text.substr(0, static_cast<size_t>(std::max(FLastCol - Pos, 0)));
    // Nor is one before the first painted column (but the one just before it, which a character
    // cut at the left side needs), where the token starts the run: at the end of a line of a
    // gigabyte the token that reaches there may be the whole line.
    if (const int skip = FFirstCol - 2 - Pos; skip > 0 && FRunText.empty()) {
        const size_t cut = std::min(static_cast<size_t>(skip), Text.size());
        Text.remove_prefix(cut);
        Pos += static_cast<int>(cut);
    }
    if (!FRunText.empty()) {
        // A blank token shows only its background, so it may take the run's foreground and,
        // unless an underline would show, its style.
        const bool sameStyle =
            Style == FRunStyle || (!(Style & fsUnderline) && !(FRunStyle & fsUnderline) && blank);
        const bool sameColors =
            FSpecial || FWholeSelected || (BG == FRunBG && (FG == FRunFG || blank));
        if (sameStyle && sameColors) {
            FRunText.append(Text);
            return;
        }
        FlushRun(false);
    }
    FRunText.assign(Text);
    FRunCol = Pos;
    FRunFG = FG;
    FRunBG = BG;
    FRunStyle = Style;
}

void TLinesPainter::FlushRun(bool Fill)
{
    const int runLength = static_cast<int>(FRunText.size());
    const int c1 = std::max(FFirstCol, FRunCol + 1);
    const int c2 = std::min(FLastCol, FRunCol + runLength + 1);
    bool u1 = false, sel = FWholeSelected, u2 = false;
    if (FComplex) {
        u1 = c1 < FSelStartCol;
        sel = c1 < FSelEndCol && FSelStartCol <= c2;
        u2 = FSelEndCol <= c2;
    }
    const bool split = FComplex && sel && (u1 || u2);

    if (runLength > 0) {
        if (!FSpecial) {
            FLineFG = FRunFG;
            FLineBG = FRunBG;
        }
        D.SetDrawStyle(FRunStyle);
        if (split) {
            if (u1) {
                LineColors();
                FTokenRect.Right = ColumnToX(FSelStartCol);
                DrawPiece(FRunText, FRunCol, c1, FSelStartCol);
            }
            SelectionColors();
            FTokenRect.Right = ColumnToX(std::min(FSelEndCol, c2));
            DrawPiece(FRunText, FRunCol, std::max(FSelStartCol, c1), std::min(FSelEndCol, c2));
            if (u2) {
                LineColors();
                FTokenRect.Right = ColumnToX(c2);
                DrawPiece(FRunText, FRunCol, FSelEndCol, c2);
            }
        } else {
            if (sel)
                SelectionColors();
            else
                LineColors();
            FTokenRect.Right = ColumnToX(c2);
            DrawPiece(FRunText, FRunCol, c1, c2);
        }
    }

    if (Fill && FTokenRect.Left < FLineRect.Right) {
        if (!FSpecial)
            FLineBG = FEditorBG;
        if (FComplex) {
            LineColors();
            FillPiece(ColumnToX(FSelStartCol));
            SelectionColors();
            FillPiece(ColumnToX(FSelEndCol));
            LineColors();
            FillPiece(FLineRect.Right);
        } else {
            if (FWholeSelected)
                SelectionColors();
            else
                LineColors();
            FillPiece(FLineRect.Right);
        }
    }
}

void TLinesPainter::FillPiece(int Right)
{
    FTokenRect.Right = std::min(Right, FLineRect.Right);
    if (FTokenRect.Left >= FTokenRect.Right)
        return;
    FillRectOpaque(C, FTokenRect);
    FTokenRect.Left = FTokenRect.Right;
}

}  // namespace

// ---- character cell --------------------------------------------------------------------------

void TCustomCodeEdit::MeasureCharCell()
{
    // A style no token can have does not widen or heighten the cell.
    TFontStyles used = 0;
    if (!FHighlighter) {
        used = FFont.Style();
    } else {
        for (int i = 0; i < FHighlighter->AttrCount(); ++i)
            used |= FHighlighter->Attribute(i)->Style();
    }
    FTextDrawer->SetBaseFont(&FFont);
    FTextDrawer->SetMeasureStyle(used & fsItalic);
    FLineHeight = std::max(1, FTextDrawer->CellHeight() + FExtraLineSpacing);
    FTextDrawer->SetMeasureStyle(used & fsBold);
    FCellWidth = std::max(1, FTextDrawer->CellWidth());
}

// ---- paint -----------------------------------------------------------------------------------

void TCustomCodeEdit::Paint(TCanvas& Canvas)
{
    const TRect r = Canvas.ClipRect();
    const int textLeft = FPaintedGutterWidth + 2;
    int firstCol = LeftChar();
    if (r.Left > textLeft)
        firstCol += (r.Left - textLeft) / FCellWidth;
    const int lastCol = LeftChar() + (r.Right - textLeft + FCellWidth - 1) / FCellWidth;
    const int firstLine = std::max(TopLine() + r.Top / FLineHeight, TopLine());
    // The last row the clip box reaches into, and no further.
    const int lastLine = std::min(TopLine() + (r.Bottom + FLineHeight - 1) / FLineHeight - 1, FLines->Count());

    HideEditorCaret();
    if (r.Left < FPaintedGutterWidth)
        PaintGutter(Canvas, {r.Left, r.Top, FPaintedGutterWidth, r.Bottom}, firstLine, lastLine);
    if (r.Right > FPaintedGutterWidth)
        PaintTextLines(Canvas, {std::max(r.Left, FPaintedGutterWidth), r.Top, r.Right, r.Bottom}, firstLine,
                       lastLine, firstCol, lastCol);
    DoOnPaint(Canvas);
    PlaceCaret();
}

void TCustomCodeEdit::DoOnPaint(TCanvas& Canvas)
{
    if (!OnPaint)
        return;
    // The handler draws on the editor's own terms: its font (in the font's style and colour) on
    // its background colour, which stands for the brush a text goes out on.
    FTextDrawer->SetDrawStyle(FFont.Style());
    if (const TFontHandle font = FTextDrawer->FontStock().FontHandle())
        Canvas.SelectFont(font);
    Canvas.SetTextColor(ColorToRGB(FFont.Color()));
    Canvas.SetBkColor(ColorToRGB(FColor));
    OnPaint(this, &Canvas);
}

void TCustomCodeEdit::PaintGutter(TCanvas& Canvas, const TRect& Clip, int FirstLine, int LastLine)
{
    // An empty text still shows line number 1.
    if (FirstLine == 1 && LastLine == 0)
        LastLine = 1;

    if (FGutter->ShowLineNumbers()) {
        TDrawingScope drawing(*FTextDrawer, Canvas);
        FTextDrawer->SetBackground(FGutter->Color());
        FTextDrawer->SetForeground(FFont.Color());
        FTextDrawer->SetDrawStyle(FGutter->UseFontStyle() ? FFont.Style() : 0);
        TRect rc{Clip.Left, 0, std::max(Clip.Right, FPaintedGutterWidth - 2), 0};
        for (int line = FirstLine; line <= LastLine; ++line) {
            rc.Top = (line - TopLine()) * FLineHeight;
            rc.Bottom = rc.Top + FLineHeight;
            // Numbers keep the font's own widths: they are not columns of the text.
            Canvas.ExtTextOut(FGutter->LeftOffset(), rc.Top, ETO_OPAQUE, &rc, FGutter->LineNumberText(line), nullptr);
        }
        rc.Top = std::max(Clip.Top, (LastLine - TopLine() + 1) * FLineHeight);
        rc.Bottom = Clip.Bottom;
        if (rc.Top < rc.Bottom)
            FTextDrawer->CellTextOut(rc.Left, rc.Top, ETO_OPAQUE, &rc, {});
    } else {
        Canvas.FillRect(Clip, ColorToRGB(FGutter->Color()));
    }

    if (FPaintedGutterWidth - 2 <= Clip.Right) {
        Canvas.Line(FPaintedGutterWidth - 2, Clip.Top, FPaintedGutterWidth - 2, Clip.Bottom,
                    ColorToRGB(clBtnHighlight), 1);
        Canvas.Line(FPaintedGutterWidth - 1, Clip.Top, FPaintedGutterWidth - 1, Clip.Bottom, ColorToRGB(clBtnShadow),
                    1);
    }

    if (!FBookMarkOptions->GlyphsVisible() || FMarks->Count() == 0 || LastLine < FirstLine)
        return;
    std::vector<int> rowOffsets(static_cast<size_t>(LastLine - TopLine() + 1), 0);
    auto inRange = [&](const TCodeEditMark& m) {
        return m.Visible() && m.Line() >= FirstLine && m.Line() <= LastLine;
    };
    // Plain marks first, so that bookmarks are drawn over them.
    bool hasBookmarks = false;
    for (int i = 0; i < FMarks->Count(); ++i) {
        const TCodeEditMark& mark = *FMarks->Items(i);
        if (!inRange(mark))
            continue;
        if (mark.IsBookmark())
            hasBookmarks = true;
        else
            DrawMarkGlyph(Canvas, mark, rowOffsets);
    }
    if (hasBookmarks)
        for (int i = 0; i < FMarks->Count(); ++i) {
            const TCodeEditMark& mark = *FMarks->Items(i);
            if (inRange(mark) && mark.IsBookmark())
                DrawMarkGlyph(Canvas, mark, rowOffsets);
        }
}

void TCustomCodeEdit::DrawMarkGlyph(TCanvas& Canvas, const TCodeEditMark& Mark, std::vector<int>& RowOffsets)
{
    const int row = Mark.Line() - TopLine();
    const int y = row * FLineHeight;
    int& offset = RowOffsets[static_cast<size_t>(row)];
    const int index = Mark.ImageIndex();
    const IBookmarkImages* images = FBookMarkOptions->BookmarkImages();
    if (images && !Mark.InternalImage()) {
        if (index < 0 || index >= images->Count())
            return;
        // The first slot of a row is the bookmark's; plain marks start in the second.
        if (Mark.IsBookmark())
            offset = 0;
        else if (offset == 0)
            offset = FBookMarkOptions->Xoffset();
        Canvas.DrawBookmarkImage(index, FBookMarkOptions->LeftMargin() + offset, y);
    } else {
        if (index < 0 || index >= InternalGlyphCount)
            return;
        DrawInternalGlyph(Canvas, index, FBookMarkOptions->LeftMargin() + offset, y, FLineHeight);
    }
    offset += FBookMarkOptions->Xoffset();
}

void TCustomCodeEdit::PaintTextLines(TCanvas& Canvas, const TRect& AClip, int FirstLine, int LastLine, int FirstCol,
                                     int LastCol)
{
    TRect clip = AClip;
    TColor editorBG = FColor;
    if (FHighlighter) {
        const THighlighterAttributes* whitespace = FHighlighter->DefaultAttribute(HL_ATTR_DEFAULT_WHITESPACE);
        if (whitespace && whitespace->Background() != clNone)
            editorBG = whitespace->Background();
    }
    const int edgeX = FRightEdge * FCellWidth + FTextOriginX;
    const bool drawEdge = FRightEdge > 0 && clip.Left <= edgeX && edgeX <= clip.Right;

    const int textLeft = FPaintedGutterWidth + 2;
    if (clip.Left < textLeft) {
        Canvas.SetBkColor(ColorToRGB(editorBG));
        FillRectOpaque(Canvas, {std::max(clip.Left, FPaintedGutterWidth), clip.Top, textLeft, clip.Bottom});
        clip.Left = textLeft;
    }

    if (FirstLine <= LastLine) {
        TLinesPainter painter(*this, Canvas, clip, FirstCol, LastCol, editorBG, drawEdge, edgeX);
        painter.ComputeSelection(FirstLine, LastLine);
        FTextDrawer->SetDrawStyle(FFont.Style());
        TDrawingScope drawing(*FTextDrawer, Canvas);
        painter.PaintLines(FirstLine, LastLine);
    }

    TRect below = clip;
    below.Top = std::max(clip.Top, (LastLine - TopLine() + 1) * FLineHeight);
    if (!below.IsEmpty()) {
        Canvas.SetBkColor(ColorToRGB(editorBG));
        FillRectOpaque(Canvas, below);
        if (drawEdge)
            Canvas.Line(edgeX, below.Top, edgeX, clip.Bottom + 1, ColorToRGB(FRightEdgeColor), 1);
    }
}
