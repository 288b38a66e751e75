#pragma once

#include "highlighterbase/MethodChain.h"
#include "platform/Events.h"

// The images the gutter paints bookmark glyphs from. The editor does not own them: whoever does
// may free them while editors still show them, and every editor that uses them is told then
// (their free notification), so that none keeps pointing at images that are gone.
class IBookmarkImages : public TObject {
public:
    IBookmarkImages() : FFreeNotifications(this) {}
    ~IBookmarkImages() override { FFreeNotifications.Fire(); }
    IBookmarkImages(const IBookmarkImages&) = delete;
    IBookmarkImages& operator=(const IBookmarkImages&) = delete;

    virtual int Count() const = 0;

    // Event is called, with these images as the sender, when they are being destroyed.
    void AddFreeNotification(const TNotifyEvent& Event) { FFreeNotifications.Add(Event); }
    void RemoveFreeNotification(const TNotifyEvent& Event) { FFreeNotifications.Remove(Event); }

private:
    TNotifyEventChain FFreeNotifications;
};

// How bookmarks are shown and reached. A change fires OnChange, on which the editor repaints its
// gutter. The values are not clamped.
class TBookMarkOpt : public TObject {
public:
    // AOwner is the editor the options belong to.
    explicit TBookMarkOpt(TObject* AOwner) : FOwner(AOwner) {}
    ~TBookMarkOpt() override;
    TBookMarkOpt(const TBookMarkOpt&) = delete;
    TBookMarkOpt& operator=(const TBookMarkOpt&) = delete;

    IBookmarkImages* BookmarkImages() const { return FBookmarkImages; }
    // The options follow the images' free notification: when the images are destroyed they are
    // dropped (the gutter then draws the built-in glyphs) and OnChange fires.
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
    void BookmarkImagesDestroying(TObject* Sender);

    IBookmarkImages* FBookmarkImages = nullptr;
    bool FEnableKeys = true;
    bool FGlyphsVisible = true;
    int FLeftMargin = 2;
    TObject* FOwner;
    int FXoffset = 12;
};
