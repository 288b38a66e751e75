#pragma once

// The common root of every object that can be the sender of an event: handlers receive the
// sender as a TObject and look at it through dynamic_cast when they need to.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;
};
