#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>

#include "editor/Canvas.h"

class QPainter;
class QtFontBackend;
class IBookmarkImages;

// The editor's canvas on a QPainter: one paint of the editor window. Text goes out as positioned
// glyph runs, one per call, every glyph at the exact cell position its advance gives it, whatever
// the font's own metrics or kerning would do.
class QtCanvas : public TCanvas {
public:
    // Clip: the area the paint covers. Images: the application's bookmark images, if any.
    QtCanvas(QPainter& Painter, const QRect& Clip, const IBookmarkImages* Images = nullptr);

    TRect ClipRect() const override { return FClip; }
    void SaveDC() override { FSaved.push_back({FFont, FTextColor, FBkColor, FCharExtra}); }
    void RestoreDC() override;
    void SelectFont(TFontHandle Font) override { FFont = Font; }
    void SetTextColor(int32_t RGB) override { FTextColor = ToQColor(RGB); }
    void SetBkColor(int32_t RGB) override { FBkColor = ToQColor(RGB); }
    void SetTextCharacterExtra(int Extra) override { FCharExtra = Extra; }
    void ExtTextOut(int X, int Y, unsigned Options, const TRect* Rect, std::string_view Text,
                    const int* Advances) override;
    void TextOut(int X, int Y, std::string_view Text) override;
    void FillRect(const TRect& Rect, int32_t RGB) override;
    void Line(int X1, int Y1, int X2, int Y2, int32_t RGB, int Width) override;
    void DrawInternalGlyph(int Number, const TRect& Dest, int SrcTop) override;
    void DrawBookmarkImage(int Index, int X, int Y) override;

    static QColor ToQColor(int32_t RGB) { return QColor(RGB & 0xFF, (RGB >> 8) & 0xFF, (RGB >> 16) & 0xFF); }
    static QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }

private:
    // Draws Text from (X, Y), the top of its cells; returns the x after the last character.
    int DrawGlyphs(int X, int Y, std::string_view Text, const int* Advances);

    QPainter& FPainter;
    TRect FClip;
    const IBookmarkImages* FImages;
    QtFontBackend* FFonts;
    TFontHandle FFont = 0;
    QColor FTextColor{Qt::black};
    QColor FBkColor{Qt::white};
    int FCharExtra = 0;
    struct TState {
        TFontHandle Font;
        QColor TextColor, BkColor;
        int CharExtra;
    };
    QList<TState> FSaved;
    // Reused between calls: a glyph run takes them without copying.
    QList<quint32> FGlyphs;
    QList<QPointF> FPositions;
    // The cells of the NUL bytes of the text being drawn: left edge and width.
    QList<QPoint> FNulCells;
};
