#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <thread>

// Runs Work on another thread (a second start of the program, waiting on a running instance) while
// this thread keeps answering messages, as a running instance's window thread does. The answering
// stops once Work is done, or after 30 seconds.
template <typename Work>
void WhileServing(Work work)
{
    std::atomic<bool> done{false};
    std::thread other([&] {
        work();
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    other.join();
}
