#include "MethodChain.h"

void TMethodChain::Add(const TMethod& AEvent)
{
    if (!AEvent.Code)
        throw EMethodChain(std::string(ClassName()) + ".Entry : the parameter `AEvent' must be specified.");
    FNotifyProcs.push_back(AEvent);
}

void TMethodChain::Remove(const TMethod& AEvent)
{
    if (!AEvent.Code)
        throw EMethodChain(std::string(ClassName()) + ".Remove: the parameter `AEvent' must be specified.");
    for (size_t i = FNotifyProcs.size(); i-- > 0;) {
        if (!(FNotifyProcs[i] == AEvent))
            continue;
        FNotifyProcs.erase(FNotifyProcs.begin() + static_cast<std::ptrdiff_t>(i));
        // An entry that already ran leaves the list behind the firing position: without moving
        // the position back, the handler after it would be skipped.
        for (TFiring* f = FFiring; f; f = f->Outer)
            if (i < f->Position)
                --f->Position;
    }
}

void TMethodChain::Fire()
{
    TFiring firing;
    firing.Outer = FFiring;
    FFiring = &firing;
    struct TUnlink {
        TMethodChain* Chain;
        TFiring* Firing;
        ~TUnlink() { Chain->FFiring = Firing->Outer; }
    } unlink{this, &firing};

    size_t& position = firing.Position;
    while (position < FNotifyProcs.size()) {
        // A copy: the handler may change the list while it runs.
        const TMethod entry = FNotifyProcs[position];
        ++position;
        try {
            CallEvent(entry);
        } catch (const Exception& e) {
            if (!DoHandleException(e))
                return;
        }
    }
}

bool TMethodChain::DoHandleException(const Exception& E)
{
    if (!OnException)
        throw;  // the exception being handled, unchanged
    bool doContinue = true;
    try {
        OnException(this, E, doContinue);
    } catch (...) {
        throw EMethodChain(std::string(ClassName()) +
                           ".DoHandleException : MUST NOT occur any kind of exception in ExceptionHandler");
    }
    return doContinue;
}

void TNotifyEventChain::CallEvent(const TMethod& AEvent)
{
    const TNotifyEvent event(reinterpret_cast<TNotifyEvent::CodeFn>(AEvent.Code), AEvent.Data);
    event(FSender);
}
