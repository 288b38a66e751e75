#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Messages between the top-level windows of running instances of the program, and the global
// atoms they pass. Each window that wants to be found publishes itself under its class name; a
// process enumerates the published windows and sends one a message, waiting for its answer.

// A published window as enumeration lists it.
struct TWindowRef {
    std::string ClassName;
    std::string Address;  // where the window listens; opaque to callers
};

class IWindowMessages {
public:
    virtual ~IWindowMessages() = default;
    // Every published window that still answers (stale entries are dropped).
    virtual std::vector<TWindowRef> EnumWindows() = 0;
    // Sends a message and waits (at most TimeoutMs) for the window's answer. The atoms the sender
    // holds travel with the message, so the receiver can read the names of those it is given.
    // False when the window did not answer in time.
    virtual bool SendMessage(const TWindowRef& Window, uint32_t Msg, uintptr_t WParam, intptr_t LParam,
                             intptr_t& Result, int TimeoutMs) = 0;
};

IWindowMessages& WindowMessages();
// nullptr goes back to the default, which finds no window and delivers nothing. Returns the backend
// it replaces (nullptr for the default).
IWindowMessages* SetWindowMessagesBackend(IWindowMessages* Backend);

// Global atoms: small numbers standing for strings. Atoms added by this process travel with its
// messages; during the handling of a message, the receiver also knows the sender's atoms.
using TAtom = uint16_t;
TAtom GlobalAddAtom(const std::string& Name);
// The atom's name cut to BufferSize - 1 characters; empty when the atom is unknown.
std::string GlobalGetAtomName(TAtom Atom, int BufferSize);
// The atom's whole name, whatever its length; empty when the atom is unknown.
std::string GlobalGetAtomName(TAtom Atom);
void GlobalDeleteAtom(TAtom Atom);
// The atoms this process holds, as (atom, name) pairs, for a message to carry along.
std::vector<std::pair<TAtom, std::string>> GlobalAtomTable();
// Makes another process's atoms known to the calling thread for the duration of one message
// handling.
class TForeignAtoms {
public:
    explicit TForeignAtoms(std::vector<std::pair<TAtom, std::string>> Atoms);
    ~TForeignAtoms();
    TForeignAtoms(const TForeignAtoms&) = delete;
    TForeignAtoms& operator=(const TForeignAtoms&) = delete;
};

// The class-name test of the single-instance probe: at most Buffer - 1 characters of the name are
// read, then compared with Expected without regard to ASCII case.
bool ClassNameMatches(const std::string& ClassName, const std::string& Expected, int Buffer);

// Serialises the starts of the program: a start holds it from its look for a running instance
// until its own window is published (or it has handed over and ends), so that starts at the
// same moment agree on one window. It is a lock on a file in the user's runtime folder, which the
// system releases when a process ends, however it ends.
class TStartLock {
public:
    // Waits at most TimeoutMs for the lock; a start that gets no lock in that time goes on without
    // it (Locked() false) rather than never start.
    TStartLock(const std::string& LockFileName, int TimeoutMs);
    ~TStartLock();
    TStartLock(const TStartLock&) = delete;
    TStartLock& operator=(const TStartLock&) = delete;

    bool Locked() const { return FFd >= 0; }
    void Release();

private:
    int FFd = -1;
};
