#pragma once

#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/Exception.h"

class EMethodChain : public Exception {
public:
    using Exception::Exception;
};

// A handler as the chain keeps it: the code part and the object it is called on.
struct TMethod {
    void (*Code)() = nullptr;
    void* Data = nullptr;
    friend bool operator==(const TMethod&, const TMethod&) = default;
};

// Called when a handler raises: DoContinue (true on entry) decides whether firing goes on.
using TExceptionEvent = TEvent<TObject* /*Sender*/, const Exception& /*E*/, bool& /*DoContinue*/>;

// An ordered list of handlers that an object fires one after the other.
class TMethodChain : public TObject {
public:
    TMethodChain() = default;
    ~TMethodChain() override = default;
    TMethodChain(const TMethodChain&) = delete;
    TMethodChain& operator=(const TMethodChain&) = delete;

    virtual const char* ClassName() const { return "TMethodChain"; }

    // The same handler may be added more than once and is then called once per addition.
    void Add(const TMethod& AEvent);
    // Removes every occurrence (code and data both matching).
    void Remove(const TMethod& AEvent);
    // Calls every handler in the order of addition. The count is read afresh before each call,
    // so handlers added while firing run in the same firing; a handler removed while firing is
    // not called any more, and removing one that already ran makes no other handler miss its call.
    void Fire();
    int Count() const { return static_cast<int>(FNotifyProcs.size()); }

    TExceptionEvent OnException;

protected:
    virtual void CallEvent(const TMethod& AEvent) = 0;
    // Decides about an exception raised by a handler; called while it is being handled. Without
    // an OnException handler the exception is raised again.
    virtual bool DoHandleException(const Exception& E);

private:
    // The next position of every Fire running on this chain (nested firings included), so that a
    // removal in front of it can move it back.
    struct TFiring {
        size_t Position = 0;
        TFiring* Outer = nullptr;
    };

    std::vector<TMethod> FNotifyProcs;
    TFiring* FFiring = nullptr;
};

class TNotifyEventChain : public TMethodChain {
public:
    explicit TNotifyEventChain(TObject* ASender) : FSender(ASender) {}

    const char* ClassName() const override { return "TNotifyEventChain"; }

    void Add(const TNotifyEvent& AEvent) { TMethodChain::Add(ToMethod(AEvent)); }
    void Remove(const TNotifyEvent& AEvent) { TMethodChain::Remove(ToMethod(AEvent)); }

    TObject* Sender() const { return FSender; }
    void SetSender(TObject* ASender) { FSender = ASender; }

protected:
    void CallEvent(const TMethod& AEvent) override;

private:
    static TMethod ToMethod(const TNotifyEvent& AEvent)
    {
        return {reinterpret_cast<void (*)()>(AEvent.Code), AEvent.Data};
    }

    TObject* FSender;
};
