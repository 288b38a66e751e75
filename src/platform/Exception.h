#pragma once

#include <exception>
#include <string>

// The one exception base of the system: every failure that reaches the user carries a message,
// and the event boundary shows exactly that message.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const std::string& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

// A step the user stopped (a Cancel): it ends quietly, with nothing to report.
class EAbort : public Exception {
public:
    using Exception::Exception;
};

// Conversion of text to a number or colour failed.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Reading or writing a file failed.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};

// A file could not be opened for reading.
class EFOpenError : public EInOutError {
public:
    using EInOutError::EInOutError;
};

// A file could not be created or replaced.
class EFCreateError : public EInOutError {
public:
    using EInOutError::EInOutError;
};
