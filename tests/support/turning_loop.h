#pragma once

#include <QCoreApplication>

#include <chrono>
#include <functional>

// Runs the event loop until `done`, for at most a deadline only a fault reaches.
inline bool loop_until(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
