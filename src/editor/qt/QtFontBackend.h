#pragma once

#include <QFont>
#include <QRawFont>
#include <array>
#include <map>
#include <memory>
#include <tuple>

#include "editor/FontBackend.h"

// The desktop's fonts for the editor: fonts are measured with QFontMetrics, and a font handle
// stands for one QFont in one style. Equal fonts in equal styles share one handle (reference
// counted), so every editor of a document font draws with the same font objects.
class QtFontBackend : public IFontBackend {
public:
    // What a canvas needs to draw with a handle: the font, its raw form for positioned glyph
    // runs, and the glyph and natural advance of every code page byte.
    struct TDrawFont {
        QFont Font;
        QRawFont Raw;
        int Ascent = 0;
        // The lines of an underlined or struck-out font: their top, counted down from the
        // baseline (negative above it), and their thickness.
        int UnderlineTop = 0;
        int StrikeOutTop = 0;
        int LineWidth = 1;
        std::array<quint32, 256> Glyphs{};
        std::array<int, 256> Advances{};
    };

    QtFontBackend();
    ~QtFontBackend() override;

    // Installs one backend for the rest of the application's life (it goes with the application
    // object); later calls return it, installed again if another backend took its place. The
    // first call also takes the system colours from the palette. Called once, after the
    // application object exists, where the program, a tool or the test main is put together;
    // widgets only use what is installed.
    static QtFontBackend& Install();
    // The installed backend, or null.
    static QtFontBackend* Installed();

    // The QFont a font description stands for in a style.
    static QFont ToQFont(const TFont& Font, TFontStyles Style);
    // Takes the system colour table (clWindow, clHighlight, ...) from the application's palette.
    static void LoadSystemColors();

    TTextMetrics GetTextMetrics(const TFont& Font, TFontStyles Style) override;
    bool GetCharABCWidths(const TFont& Font, TFontStyles Style, unsigned Code, int& A, int& B, int& C) override;
    bool IsDoubleByteFont(const TFont&) override { return false; }
    TFontHandle CreateFont(const TFont& Font, TFontStyles Style) override;
    void DeleteFont(TFontHandle Font) override;

    // The drawing data of a handle, prepared on first use; null for a handle this backend did not
    // give out.
    const TDrawFont* DrawFont(TFontHandle Font);
    // Handles in use (for tests).
    size_t HandleCount() const { return FByHandle.size(); }

private:
    using TKey = std::tuple<std::string, int, int, int, int>;  // name, height, pitch, charset, style
    struct TEntry {
        TKey Key;
        QFont Font;
        int RefCount = 0;
        std::unique_ptr<TDrawFont> Draw;
    };
    static TKey MakeKey(const TFont& Font, TFontStyles Style);

    std::map<TKey, TFontHandle> FByKey;
    std::map<TFontHandle, TEntry> FByHandle;
    TFontHandle FLastHandle = 0;
};
