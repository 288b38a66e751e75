#pragma once

#include <memory>

#include "platform/PidlHelp.h"

class QObject;
class QWidget;
class TShellFolder;

enum class TShellViewKind { Tree, List, Combo };

// What the three shell views have in common: the link protocol by which a view whose folder
// changes makes its linked views show the same folder, and the automatic linking of views that
// share an owner. The tree, list and combo bases implement it each over their own Qt control.
class TShellView {
public:
    virtual ~TShellView() = default;

    virtual TShellViewKind ViewKind() const = 0;
    // The absolute list of the folder the view shows, owned by the view; nullptr for none.
    virtual PCItemIDList GetCurrentPidl() const = 0;
    // The folder that list is relative to.
    virtual std::shared_ptr<TShellFolder> GetCurrentFolder() const = 0;
    // Shows a folder; Pidl stays the caller's. Force re-reads a folder that is already shown.
    virtual bool ShowFolder(std::shared_ptr<TShellFolder> Folder, PCItemIDList Pidl, bool Force) = 0;
    // Re-reads the view's contents, then tells the linked views.
    virtual void Rebuild() = 0;
    // A mount came or went.
    virtual void Reload() = 0;
    virtual void NotifyLinkedViews(bool Force) = 0;
    // (Re)attaches the system icon list.
    virtual void SetupSystemImages() = 0;
    // The window that owns the shell's windows (menus, message boxes) for this view.
    virtual QWidget* GetValidHandle() const = 0;

    // A linked view's folder changed: show the same folder. A sender that is not one of this
    // view's links is ignored, so that the chain of notifications cannot wander.
    void LinkedViewChanged(TShellView* Sender, bool Force);

    // Another view joined this view's owner: take it as a link when the link of its kind is empty.
    virtual void ComponentInserted(TShellView* NewView) = 0;
    // Whether View is one of this view's links.
    virtual bool IsLinkedTo(const TShellView* View) const = 0;

    QObject* Owner() const { return FOwner; }

protected:
    // Called by each leaf at the end of its construction, once the view is complete: the views
    // that already belong to Owner link to it. A view without an owner links only by hand.
    void JoinOwner(QObject* Owner);
    // Called by each leaf at the start of its destruction.
    void LeaveOwner();

private:
    QObject* FOwner = nullptr;
    bool FJoined = false;
};
