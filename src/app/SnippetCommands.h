#pragma once

#include <functional>
#include <string>

#include "platform/Dialogs.h"

class TCustomCodeEdit;

// The operations of the Inspector's snippet page, as functions of what that page has chosen: the
// selected snippet path (the real path of the selected file; empty when none is selected) and
// the current snippet folder (the folder the snippet tree shows). Each asks through the dialogs
// backend and opens files through the shell backend, so that it runs without the views.
//
// Failures (a snippet that cannot be read, a file or folder that cannot be made or removed) raise
// an exception with the message to show.

// What the operations need from the window they run in.
struct TSnippetCommandHost {
    // The current document's editor; nullptr when no document is open.
    std::function<TCustomCodeEdit*()> CurrentEditor;
    // Adds a line to the messages window.
    std::function<void(const std::string& Text)> AddMessage;
    // Rebuilds the snippet tree and list after a file or folder was made or removed.
    std::function<void()> RefreshSnippetViews;
};

// The save dialog of New: starts in Folder, asks before replacing a file.
TFileDialogSpec SaveCodeSnipDlg(const std::string& Folder);

// Use: the marker block of the selected snippet. With a document open it replaces the selection
// as one undoable paste and the clipboard is left alone; without one it goes onto the clipboard
// and the messages window says so. Nothing without a selection. A snippet outside the snippets
// folder cannot be named by a marker and is refused.
void SnippetUse(const TSnippetCommandHost& Host, const std::string& SnippetPath);

// New: asks for a file name in CurrentFolder, writes a new snippet there, opens it with the
// desktop's program for it and refreshes the views. Returns the new file; empty when cancelled.
std::string SnippetNew(const TSnippetCommandHost& Host, const std::string& CurrentFolder);

// Delete: asks, then removes the selected snippet and refreshes the views. True when it was
// removed; false when there was nothing to remove or the user said no.
bool SnippetDelete(const TSnippetCommandHost& Host, const std::string& SnippetPath);

// Edit: opens the selected snippet with the desktop's program for it (not in the editor).
void SnippetEdit(const std::string& SnippetPath);

// New folder: asks for a name (nested names such as "a/b" make every missing folder) and makes the
// folder under CurrentFolder, then refreshes the views. Returns the new folder; empty when
// cancelled.
std::string SnippetNewFolder(const TSnippetCommandHost& Host, const std::string& CurrentFolder);
