#pragma once

#include <windows.h>

#include <QObject>

#include <functional>
#include <vector>

// Tells, on the thread that made it (the GUI thread), when another program's top-level window
// appears, moves, is resized, shown, hidden, retitled, minimised, restored or closed, and when the
// foreground window changes. The system's window events (SetWinEventHook) arrive out of context
// through this thread's message loop; the pet's own windows are left out, and a burst of events
// handled in one pass of the loop is told once.
class WindowEvents {
public:
    explicit WindowEvents(std::function<void()> changed);
    ~WindowEvents();
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    // Whether the system took every hook; without them nothing is ever told.
    bool hooked() const { return !hooks_.empty(); }

private:
    static void CALLBACK on_event(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child, DWORD thread,
                                  DWORD time);
    void note();
    void unhook();

    std::function<void()> changed_;
    std::vector<HWINEVENTHOOK> hooks_;
    bool posted_ = false; // a call of changed_ is waiting in the event loop
    QObject context_;     // the queued call goes with this object
};
