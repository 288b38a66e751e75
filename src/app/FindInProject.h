#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

// Find in project: for every page of a project, how many of its lines hold a text.

// The number of lines of Text (ending at CR, LF or CR LF) in which What occurs; a line counts once
// however often it holds What. Without CaseSensitive both are compared in upper case (the code
// page's letters). An empty What, or one holding a line end, is in no line.
int CountLinesContaining(std::string_view Text, std::string_view What, bool CaseSensitive);

// One page with at least one line holding the text.
struct TFindInProjectResult {
    std::string FileName;
    int Count = 0;
};

// A search over the pages of a project, done in steps so that the window that runs it stays
// responsive and can stop it between steps: each step reads at most a budget of a page's next
// bytes, also in the middle of a line, so that a page of one huge line is stopped as promptly as
// any other. Pages are read as the steps go, never whole. Pages that do not exist, and entries
// that are not a full path, are skipped.
class TProjectSearch {
public:
    TProjectSearch(std::vector<std::string> Pages, std::string What, bool CaseSensitive);

    // Goes on with the search; false once every page has been searched. A page that cannot be
    // read raises EFOpenError, and the search stays where it was.
    bool Step(size_t Budget);
    bool Done() const { return FDone; }
    // Ends the search now: the page being searched is listed when the part read so far holds the
    // text.
    void Stop();

    // The page being searched, its size and how far into it the search has come; set as soon as a
    // step has started on it.
    const std::string& CurrentFile() const { return FCurrentFile; }
    // Counts the pages begun, so that a caller sees when a new one started.
    int FileNumber() const { return FFileNumber; }
    size_t Position() const { return FPos; }
    size_t Size() const { return FSize; }

    // The pages searched so far that hold the text, in project order.
    const std::vector<TFindInProjectResult>& Results() const { return FResults; }

private:
    bool OpenNextPage();
    void FinishPage();
    // Counts the lines that Piece, the page's next bytes, completes or goes on with.
    void CountPiece(std::string_view Piece);

    std::vector<std::string> FPages;
    std::string FWhat;
    bool FCaseSensitive;
    size_t FNextPage = 0;
    bool FDone = false;
    bool FOpen = false;

    std::string FCurrentFile;
    int FFileNumber = 0;
    std::unique_ptr<TFileReader> FReader;
    size_t FSize = 0;
    size_t FPos = 0;
    int FCount = 0;
    // The line the last piece ended in: whether it holds the text already, and otherwise its last
    // bytes (fewer than the text's), where a match may begin that the next piece completes.
    bool FLineCounted = false;
    std::string FTail;
    std::vector<TFindInProjectResult> FResults;
};
