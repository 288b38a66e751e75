/*
 * Holds an editor's bookmark settings and reports each real change through OnChange. The setters
 * share Change, which ignores an equal value; the image list also needs its free notification kept
 * in step with the pointer, until the destructor takes it back.
 */
#include "BookMarkOpt.h"

TBookMarkOpt::~TBookMarkOpt()
{
    if (FBookmarkImages)
        FBookmarkImages->RemoveFreeNotification(TNotifyEvent::Bind<&TBookMarkOpt::BookmarkImagesDestroying>(this));
}

template <typename T>
void TBookMarkOpt::Change(T& Field, T Value)
{
    if (Field == Value)
        return;
    // Stored before the event, so that a handler reads the new value.
    Field = Value;
    OnChange(this);
}

void TBookMarkOpt::SetBookmarkImages(IBookmarkImages* Value)
{
    // Setting the same images again must not register a second notification.
    if (Value == FBookmarkImages)
        return;
    const TNotifyEvent freed = TNotifyEvent::Bind<&TBookMarkOpt::BookmarkImagesDestroying>(this);
    if (FBookmarkImages)
        FBookmarkImages->RemoveFreeNotification(freed);
    if (Value)
        Value->AddFreeNotification(freed);
    Change(FBookmarkImages, Value);
}

void TBookMarkOpt::BookmarkImagesDestroying(TObject* Sender)
{
    // The images are half destroyed by now: only their address is compared, and the notification
    // is not taken back (it goes with them).
    if (Sender != FBookmarkImages || !FBookmarkImages)
        return;
    FBookmarkImages = nullptr;
    OnChange(this);
}

void TBookMarkOpt::SetEnableKeys(bool Value) { Change(FEnableKeys, Value); }
void TBookMarkOpt::SetGlyphsVisible(bool Value) { Change(FGlyphsVisible, Value); }
void TBookMarkOpt::SetLeftMargin(int Value) { Change(FLeftMargin, Value); }
void TBookMarkOpt::SetXoffset(int Value) { Change(FXoffset, Value); }
