/*
 * Passes calls from any thread to the one that owns the windows, through an installed backend or a
 * built-in first-in, first-out queue. Both run functions work on the built-in queue even while a
 * backend is installed, so calls queued before the switch can still be run.
 */
#include "WindowThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace {

class TPostedCallQueue : public IWindowThread {
public:
    void Post(std::function<void()> Call) override
    {
        {
            std::lock_guard<std::mutex> lock(FLock);
            FCalls.push_back(std::move(Call));
        }
        FQueued.notify_all();
    }

    bool Wait(int TimeoutMs)
    {
        std::unique_lock<std::mutex> lock(FLock);
        // The predicate returns at once if calls are already waiting and ignores spurious
        // wake-ups.
        return FQueued.wait_for(lock, std::chrono::milliseconds(TimeoutMs), [this] { return !FCalls.empty(); });
    }

    int Run()
    {
        int count = 0;
        for (;;) {
            std::function<void()> call;
            {
                std::lock_guard<std::mutex> lock(FLock);
                if (FCalls.empty())
                    return count;
                call = std::move(FCalls.front());
                FCalls.pop_front();
            }
            // Runs without the lock, so a call may itself post; with FLock held, that would
            // deadlock.
            call();
            ++count;
        }
    }

private:
    std::mutex FLock;
    std::condition_variable FQueued;
    std::deque<std::function<void()>> FCalls;
};

// Never destroyed: a worker thread may still post while the process ends.
TPostedCallQueue& Queue()
{
    static auto* queue = new TPostedCallQueue;
    return *queue;
}

std::atomic<IWindowThread*> gBackend{nullptr};

}  // namespace

IWindowThread& WindowThread()
{
    IWindowThread* backend = gBackend.load();
    return backend ? *backend : Queue();
}

IWindowThread* SetWindowThreadBackend(IWindowThread* Backend) { return gBackend.exchange(Backend); }

int ProcessPostedCalls() { return Queue().Run(); }

int WaitForPostedCalls(int TimeoutMs)
{
    Queue().Wait(TimeoutMs);
    // After a timeout with nothing queued this returns 0, so the result of Wait is not needed.
    return Queue().Run();
}
