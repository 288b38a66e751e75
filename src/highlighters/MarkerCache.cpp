#include "MarkerCache.h"

#include <utility>

#include "highlighterbase/TextUtils.h"

void TMarkerCache::TKeptLine::Keep(std::string_view Line, const std::vector<TgmMarker>& Found)
{
    Set = true;
    Text.assign(Line);
    Markers = Found;
}

void TMarkerCache::ClearKeptLines()
{
    FKeptLines.clear();
    FKeptLines.resize(KeptLineSlots);
}

// A long new line: the markers of the current line when that is long and known, else those of the
// long line put aside.
TMarkerCache::TTakeOver TMarkerCache::TakeOverLong(std::string_view NewValue, bool LongLineKnown, std::string_view Line,
                                                   std::vector<TgmMarker>& Markers, uint64_t Version)
{
    if (LongLineKnown) {
        FBefore.swap(Markers);
        return {CommonPrefixLength(Line, NewValue), false};
    }
    if (FSpareVersion != Version)
        return {};
    FBefore.swap(FSpareMarkers);
    FSpareVersion = UINT64_MAX;
    return {CommonPrefixLength(FSpareLine, NewValue), true};
}

// The markers' texts point into the line's buffer, which moves with it. (A line put aside before
// is dropped, and no long buffer stays behind for the short line.)
void TMarkerCache::PutAside(std::string& Line, std::vector<TgmMarker>& Markers, uint64_t Version)
{
    FSpareLine = std::move(Line);
    Line = std::string();
    FSpareMarkers = std::move(Markers);
    Markers.clear();
    FSpareVersion = Version;
}

void TMarkerCache::DropSpare()
{
    std::string().swap(FSpareLine);
    FBefore.clear();
}
