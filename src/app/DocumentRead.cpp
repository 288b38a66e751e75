#include "DocumentRead.h"

#include <sys/stat.h>

#include "PageEncoding.h"
#include "platform/Exception.h"
#include "platform/FileSystem.h"

namespace {

std::atomic<uint64_t> gBackgroundReadBytes{DefaultBackgroundReadBytes};

std::string CannotOpen(const std::string& FileName, const std::string& Reason)
{
    return "Cannot open file \"" + FileName + "\". " + Reason;
}

void CheckCancelled(const TDocumentReadControl& Control)
{
    if (Control.Cancelled.load(std::memory_order_relaxed))
        throw EAbort("Opening cancelled");
}

}  // namespace

uint64_t BackgroundReadBytes() { return gBackgroundReadBytes; }

void SetBackgroundReadBytes(uint64_t Bytes) { gBackgroundReadBytes = Bytes; }

uint64_t DocumentFileSize(const std::string& FileName)
{
    struct stat st {};
    if (::stat(FileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    const auto size = static_cast<uint64_t>(st.st_size);
    if (size > MaxDocumentBytes)
        throw EFOpenError(CannotOpen(FileName, "It is " + std::to_string(size) + " bytes long; a document holds at most " +
                                                   std::to_string(MaxDocumentBytes) + " bytes."));
    return size;
}

void ReadDocumentText(const std::string& FileName, const TLoadOptions& Options, TDocumentReadControl& Control,
                      TDocumentText& Text, const TLoadProgress& Progress)
{
    const uint64_t size = DocumentFileSize(FileName);
    Control.BytesTotal = size;
    std::string bytes;
    bytes.reserve(static_cast<size_t>(size));
    ReadFilePieces(FileName, [&](std::string_view Piece) {
        CheckCancelled(Control);
        // A file that grew since it was looked at must still fit.
        if (bytes.size() + Piece.size() > MaxDocumentBytes)
            throw EFOpenError(CannotOpen(FileName, "It has grown beyond the " + std::to_string(MaxDocumentBytes) +
                                                       " bytes a document holds."));
        bytes.append(Piece);
        Control.BytesRead.store(bytes.size(), std::memory_order_relaxed);
    });
    CheckCancelled(Control);
    try {
        Text.Format = DetectTextFormat(bytes);
        Text.Utf8 = IsUtf8Page(bytes);
        Text.Lines.SetText(bytes);
        // What opening changed is told by comparing with the file a piece at a time: a large page
        // would otherwise be held three times over at once.
        std::string().swap(bytes);
        CheckCancelled(Control);
        Text.Report = ProcessLoadedLines(Text.Lines, FileName, Options, [&](int Percent) {
            Control.Percent.store(Percent, std::memory_order_relaxed);
            CheckCancelled(Control);
            if (Progress)
                Progress(Percent);
        });
    } catch (const EAbort&) {
        throw;
    } catch (const EInOutError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw ENotEnoughMemory(NotEnoughMemoryMessage(FileName));
    } catch (const Exception& E) {
        // What the lines could not take ("Line too long") is told with the file it is about.
        throw EFOpenError(CannotOpen(FileName, E.Message()));
    }
    CheckCancelled(Control);
}
