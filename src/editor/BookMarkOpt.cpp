#include "BookMarkOpt.h"

template <typename T>
void TBookMarkOpt::Change(T& Field, T Value)
{
    if (Field == Value)
        return;
    Field = Value;
    OnChange(this);
}

void TBookMarkOpt::SetBookmarkImages(IBookmarkImages* Value) { Change(FBookmarkImages, Value); }
void TBookMarkOpt::SetEnableKeys(bool Value) { Change(FEnableKeys, Value); }
void TBookMarkOpt::SetGlyphsVisible(bool Value) { Change(FGlyphsVisible, Value); }
void TBookMarkOpt::SetLeftMargin(int Value) { Change(FLeftMargin, Value); }
void TBookMarkOpt::SetXoffset(int Value) { Change(FXoffset, Value); }
