/*
 * Keeps a list of handlers and calls them in the order they were added, letting OnException decide
 * after a failure whether the rest still run.
 */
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
    // Removes every equal entry, going backwards so that an erase does not shift entries still to
    // be checked.
    for (size_t i = FNotifyProcs.size(); i-- > 0;)
        if (FNotifyProcs[i] == AEvent)
            FNotifyProcs.erase(FNotifyProcs.begin() + static_cast<std::ptrdiff_t>(i));
}

void TMethodChain::Fire()
{
    size_t position = 0;
    // The size is read again each time, so a handler added during the run is called in the same
    // pass.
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
    // A bare throw needs an exception in flight, so this may only be called from within a catch
    // block, as Fire does.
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
    // Restores the signature erased in TMethod; entries must really have that signature.
    const TNotifyEvent event(reinterpret_cast<TNotifyEvent::CodeFn>(AEvent.Code), AEvent.Data);
    event(FSender);
}
