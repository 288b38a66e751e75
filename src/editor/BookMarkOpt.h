#pragma once

#include "platform/Events.h"

// The images the gutter paints bookmark glyphs from. The editor does not own them.
class IBookmarkImages {
public:
    virtual ~IBookmarkImages() = default;
    virtual int Count() const = 0;
};

// How bookmarks are shown and reached. A change fires OnChange, on which the editor repaints its
// gutter. The values are not clamped.
class TBookMarkOpt : public TObject {
public:
    // AOwner is the editor the options belong to.
    explicit TBookMarkOpt(TObject* AOwner) : FOwner(AOwner) {}
    ~TBookMarkOpt() override = default;

    IBookmarkImages* BookmarkImages() const { return FBookmarkImages; }
    void SetBookmarkImages(IBookmarkImages* Value);
    // Whether the bookmark key commands act.
    bool EnableKeys() const { return FEnableKeys; }
    void SetEnableKeys(bool Value);
    // Whether the gutter paints mark glyphs.
    bool GlyphsVisible() const { return FGlyphsVisible; }
    void SetGlyphsVisible(bool Value);
    // Pixels from the gutter's left edge to the first glyph.
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int Value);
    // Horizontal step between the glyphs of one line.
    int Xoffset() const { return FXoffset; }
    void SetXoffset(int Value);

    TObject* Owner() const { return FOwner; }

    TNotifyEvent OnChange;

private:
    template <typename T>
    void Change(T& Field, T Value);

    IBookmarkImages* FBookmarkImages = nullptr;
    bool FEnableKeys = true;
    bool FGlyphsVisible = true;
    int FLeftMargin = 2;
    TObject* FOwner;
    int FXoffset = 12;
};
