#include "QtWindowThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <cstdio>
#include <exception>

void QtWindowThread::Post(std::function<void()> Call)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;  // no event loop any more: the process is ending
    QMetaObject::invokeMethod(
        app,
        [call = std::move(Call)] {
            // No exception may cross the event boundary; a posted call has nobody to tell but the log.
            try {
                call();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "orvane: %s\n", e.what());
            }
        },
        Qt::QueuedConnection);
}
