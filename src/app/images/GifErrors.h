#pragma once

#include "platform/Exception.h"
#include "platform/FileSystem.h"

// The failures of the GIF reader and its byte arrays. Running out of memory is the platform's
// ENotEnoughMemory, which the file readers raise too.

// The file is not a GIF the reader understands, or its data is inconsistent.
class EGifException : public Exception {
public:
    using Exception::Exception;
};

// An element or row outside a byte array, which is what too much pixel data comes to.
class EIndexOutOfBounds : public Exception {
public:
    using Exception::Exception;
};

inline constexpr const char* SIndexOutOfBounds = "Dynamic array index out of bounds";
