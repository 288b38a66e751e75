#pragma once

#include "Object.h"

// An event is a method pointer: a code part and the object it is called on. Two events are equal
// when both parts are equal, which is what lets a handler be found again and removed from a chain
// (a std::function could not be compared).
template <typename... Args>
struct TEvent {
    using CodeFn = void (*)(void* data, Args... args);

    CodeFn Code = nullptr;
    void* Data = nullptr;

    TEvent() = default;
    TEvent(CodeFn code, void* data) : Code(code), Data(data) {}

    // Binds a member function: TEvent<TObject*>::Bind<&TFoo::Changed>(foo).
    template <auto Method, typename T>
    static TEvent Bind(T* object)
    {
        return TEvent([](void* data, Args... args) { (static_cast<T*>(data)->*Method)(args...); },
                      object);
    }

    bool Assigned() const { return Code != nullptr; }
    explicit operator bool() const { return Assigned(); }

    // Calling an unassigned event does nothing, so every firing site reads the same way.
    void operator()(Args... args) const
    {
        if (Code)
            Code(Data, args...);
    }

    friend bool operator==(const TEvent& a, const TEvent& b)
    {
        return a.Code == b.Code && a.Data == b.Data;
    }
};

using TNotifyEvent = TEvent<TObject*>;
