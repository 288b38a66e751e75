#pragma once

#include <atomic>
#include <climits>
#include <cstdint>
#include <string>

#include "LoadPipeline.h"
#include "platform/StringList.h"
#include "platform/TextFormat.h"

// Reading a file to open it as a document: its bytes, their format, its lines, and the load
// pipeline over them. A large file is read away from the window thread (the window shows the
// progress and offers Cancel): everything here uses only what it is given.

// The most a document holds: its lines and the positions in its text are counted in 32 bits.
inline constexpr uint64_t MaxDocumentBytes = INT_MAX;
// Files larger than this are read away from the window thread, so that the window stays
// responsive, shows how far the reading has come and can stop it. Tests set a smaller size, to
// see a large file's road with a small one.
inline constexpr uint64_t DefaultBackgroundReadBytes = 16u << 20;
uint64_t BackgroundReadBytes();
void SetBackgroundReadBytes(uint64_t Bytes);

// Shared by the thread that reads and the window thread that shows the progress.
struct TDocumentReadControl {
    std::atomic<uint64_t> BytesRead{0};
    std::atomic<uint64_t> BytesTotal{0};
    // The whole-number percentage of the lines the pipeline has done; -1 while the file is read.
    std::atomic<int> Percent{-1};
    // Set to stop the reading: it ends with EAbort at the next piece or line.
    std::atomic<bool> Cancelled{false};
};

struct TDocumentText {
    TTextFormat Format;
    bool Utf8 = false;  // the page is UTF-8 (see IsUtf8Page)
    TStringList Lines;
    TLoadReport Report;
};

// The size of a file to be opened as a document; 0 when it cannot be looked at (the reading says
// why). A file larger than a document holds is refused at once, before a byte of it is read:
// EFOpenError names it and says why.
uint64_t DocumentFileSize(const std::string& FileName);

// Reads FileName into Text and puts its lines through the load pipeline, telling Progress the
// percentage of the lines done. Raises EAbort once Control is cancelled; any failure names the
// file. (Text is filled in place: a file's lines are not copied on their way to the editor.)
void ReadDocumentText(const std::string& FileName, const TLoadOptions& Options, TDocumentReadControl& Control,
                      TDocumentText& Text, const TLoadProgress& Progress = {});
