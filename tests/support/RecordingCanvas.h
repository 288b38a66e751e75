#pragma once

#include <string>
#include <vector>

#include "editor/Canvas.h"

// A canvas that records every call as one readable line, so a test can assert what a paint drew:
//   font 17 | fg 0000FF | bg FFFFFF | extra 0 | save | restore
//   text 32,0 opaque+clipped 32,0 608x16 "abc" cells 8     (the advances, or "own" without them)
//   textout 0,0 "abc" | fill 0,0 30x400 C0C0C0 | line 28,0 28,400 FFFFFF w1
//   glyph 3 2,1 11x14 src 0 | image 3 2,0
// Colours are written as the six hexadecimal digits of their 0x00BBGGRR value.
class RecordingCanvas : public TCanvas {
public:
    // One ExtTextOut with the font and colours it was drawn in.
    struct TextCall {
        int X = 0;
        int Y = 0;
        unsigned Options = 0;
        bool HasRect = false;
        TRect Rect;
        std::string Text;
        std::vector<int> Advances;  // one per character; empty when the font's own widths were used
        TFontHandle Font = 0;
        int32_t Fg = 0;
        int32_t Bg = 0;
    };

    explicit RecordingCanvas(TRect Clip = {0, 0, 640, 400}) : FClip(Clip) {}

    void SetClipRect(const TRect& Clip) { FClip = Clip; }
    const std::vector<std::string>& Calls() const { return FCalls; }
    // The recorded calls that start with Prefix.
    std::vector<std::string> Calls(const std::string& Prefix) const;
    bool Called(const std::string& Prefix) const { return !Calls(Prefix).empty(); }
    const std::vector<TextCall>& Texts() const { return FTexts; }
    void Clear();

    // The state the calls leave behind.
    TFontHandle Font() const { return FFont; }
    int32_t TextColor() const { return FFg; }
    int32_t BkColor() const { return FBg; }
    int CharacterExtra() const { return FExtra; }
    // States saved and not restored yet.
    int SavedStates() const { return static_cast<int>(FSaved.size()); }

    static std::string Hex(int32_t RGB);

    TRect ClipRect() const override { return FClip; }
    void SaveDC() override;
    void RestoreDC() override;
    void SelectFont(TFontHandle Font) override;
    void SetTextColor(int32_t RGB) override;
    void SetBkColor(int32_t RGB) override;
    void SetTextCharacterExtra(int Extra) override;
    void ExtTextOut(int X, int Y, unsigned Options, const TRect* Rect, std::string_view Text,
                    const int* Advances) override;
    void TextOut(int X, int Y, std::string_view Text) override;
    void FillRect(const TRect& Rect, int32_t RGB) override;
    void Line(int X1, int Y1, int X2, int Y2, int32_t RGB, int Width) override;
    void DrawInternalGlyph(int Number, const TRect& Dest, int SrcTop) override;
    void DrawBookmarkImage(int Index, int X, int Y) override;

private:
    void Record(std::string Line) { FCalls.push_back(std::move(Line)); }

    TRect FClip;
    std::vector<std::string> FCalls;
    std::vector<TextCall> FTexts;
    TFontHandle FFont = 0;
    int32_t FFg = 0;
    int32_t FBg = 0xFFFFFF;
    int FExtra = 0;
    struct TState {
        TFontHandle Font;
        int32_t Fg, Bg;
        int Extra;
    };
    std::vector<TState> FSaved;
};
