#pragma once

#include <windows.h>

#include <string>

// A plain top-level window of the test's own with a UTF-16 title, shown at a given rectangle for
// the life of the object. Its messages are handled by the thread that made it (pump()).
class TestWindow {
public:
    TestWindow(const std::wstring& title, RECT rect);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND handle() const { return window_; }
    RECT rect() const;  // as the system has placed it
    static void pump(); // handles the waiting messages of this thread

private:
    HWND window_ = nullptr;
};
