#include "ShellView.h"

#include <algorithm>
#include <vector>

namespace {

// Every view that joined an owner, in the order they joined.
std::vector<TShellView*>& Family()
{
    static std::vector<TShellView*> views;
    return views;
}

}  // namespace

void TShellView::LinkedViewChanged(TShellView* Sender, bool Force)
{
    if (!Sender || Sender == this || !IsLinkedTo(Sender))
        return;
    ShowFolder(Sender->GetCurrentFolder(), Sender->GetCurrentPidl(), Force);
}

void TShellView::JoinOwner(QObject* Owner)
{
    FOwner = Owner;
    if (!Owner || FJoined)
        return;
    // A copy: a view may go while another takes its link.
    const std::vector<TShellView*> members = Family();
    for (TShellView* member : members)
        if (member->FOwner == Owner)
            member->ComponentInserted(this);
    Family().push_back(this);
    FJoined = true;
}

void TShellView::LeaveOwner()
{
    if (!FJoined)
        return;
    auto& views = Family();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    FJoined = false;
}
