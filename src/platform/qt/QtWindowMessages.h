#pragma once

#include <QLocalServer>
#include <QThread>
#include <functional>
#include <memory>
#include <string>

#include "platform/WindowMessages.h"

// Windows of our processes find each other through local sockets in the user's runtime folder:
// each published window listens on a socket named with its class and process. Enumerating lists
// the sockets (dropping stale ones); sending connects, writes the message with the sender's atoms
// and waits for the answer.
class QtWindowMessages : public IWindowMessages {
public:
    std::vector<TWindowRef> EnumWindows() override;
    bool SendMessage(const TWindowRef& Window, uint32_t Msg, uintptr_t WParam, intptr_t LParam, intptr_t& Result,
                     int TimeoutMs) override;

    // The folder the windows publish themselves in.
    static std::string Folder();
    // The lock file that serialises the starts of the program (TStartLock), beside that folder.
    static std::string StartLockFileName();
};

// A published window: answers the messages other processes send it. The socket is served on a
// thread of its own, so that a window thread busy with long work (opening a very large file)
// still answers at once; the handler therefore runs on that thread, and hands anything that
// touches the window over to the window thread.
class TWindowMessageServer {
public:
    using THandler = std::function<intptr_t(uint32_t Msg, uintptr_t WParam, intptr_t LParam)>;

    TWindowMessageServer(const std::string& ClassName, THandler Handler);
    ~TWindowMessageServer();
    TWindowMessageServer(const TWindowMessageServer&) = delete;
    TWindowMessageServer& operator=(const TWindowMessageServer&) = delete;

    bool Listening() const { return FListening; }
    std::string Address() const { return FAddress; }

private:
    void Accept();

    THandler FHandler;
    std::unique_ptr<QThread> FThread;
    // Lives on FThread: created and deleted there.
    QObject* FContext = nullptr;
    QLocalServer* FServer = nullptr;
    bool FListening = false;
    std::string FAddress;
};
