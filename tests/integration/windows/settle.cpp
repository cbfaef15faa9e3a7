#include "settle.h"

#include "test_window.h"

#include <chrono>

QApplication& app()
{
    static int argc = 1;
    static char name[] = "pinchlet-test";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}

bool settle_until(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        // Until a message comes or 10 ms pass: other processes get the processor meanwhile.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        TestWindow::pump();
    }
    return true;
}
