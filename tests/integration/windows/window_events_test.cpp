// The desktop sees other programs' windows as they change and tells the pet of each change through
// the system's window events: the window tops and the fullscreen window in front are read again
// only then. Wine (8) sends only the creation of a window among those events; there the desktop is
// asked again and again instead.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "platform/desktop.h"
#include "platform/desktop_parsing.h"
#include "platform/windows/under_wine.h"
#include "platform/windows/window_events_windows.h"
#include "settle.h"

namespace {

// The test program other_window.exe, which sits beside this one, with its standard input and
// output on pipes.
class OtherProgram {
public:
    OtherProgram()
    {
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring path(self);
        path = path.substr(0, path.find_last_of(L"\\/") + 1) + L"other_window.exe";
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE child_in = nullptr, child_out = nullptr;
        if (!CreatePipe(&child_in, &to_child_, &inherit, 0) || !CreatePipe(&from_child_, &child_out, &inherit, 0))
            return;
        SetHandleInformation(to_child_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(from_child_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW start{};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdInput = child_in;
        start.hStdOutput = child_out;
        start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        started_ = CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &info_);
        CloseHandle(child_in);
        CloseHandle(child_out);
    }
    ~OtherProgram()
    {
        close();
        if (started_) {
            WaitForSingleObject(info_.hProcess, 30000);
            CloseHandle(info_.hProcess);
            CloseHandle(info_.hThread);
        }
        CloseHandle(from_child_);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool started() const { return started_ != FALSE; }
    void send(const std::string& command)
    {
        std::string line = command + "\n";
        DWORD written = 0;
        WriteFile(to_child_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    // Whether the command sent has been carried out; never waits.
    bool done()
    {
        DWORD waiting = 0;
        while (PeekNamedPipe(from_child_, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
            char buffer[64];
            DWORD got = 0;
            if (!ReadFile(from_child_, buffer, std::min<DWORD>(waiting, sizeof buffer), &got, nullptr))
                break;
            answers_.append(buffer, got);
        }
        const auto line_end = answers_.find('\n', answers_.find("done")); // "done\r\n" in the C runtime's text mode
        if (answers_.find("done") == std::string::npos || line_end == std::string::npos)
            return false;
        answers_.erase(0, line_end + 1);
        return true;
    }
    // Its window closes and it ends.
    void close()
    {
        if (to_child_)
            CloseHandle(std::exchange(to_child_, nullptr));
    }
    bool ended() const { return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0; }

private:
    HANDLE to_child_ = nullptr;
    HANDLE from_child_ = nullptr;
    PROCESS_INFORMATION info_{};
    BOOL started_ = FALSE;
    std::string answers_;
};

bool lists(const std::vector<Platform>& platforms, int left, int top, int right, int bottom)
{
    auto wanted = platform_of(left, top, right - left, bottom - top);
    return wanted && std::find(platforms.begin(), platforms.end(), *wanted) != platforms.end();
}

// The hooks themselves, with the one event wine sends too: another program's window made.
TEST(WindowEvents, TellOfAnotherProgramsWindowOnTheGuiThread)
{
    app();
    int told = 0;
    const DWORD gui_thread = GetCurrentThreadId();
    bool on_gui_thread = true;
    WindowEvents events([&] {
        ++told;
        on_gui_thread = on_gui_thread && GetCurrentThreadId() == gui_thread;
    });
    ASSERT_TRUE(events.hooked());
    OtherProgram other;
    ASSERT_TRUE(other.started());
    other.send("at 200 150 700 450");
    ASSERT_TRUE(settle_until([&] { return other.done(); }));
    ASSERT_TRUE(settle_until([&] { return told > 0; })) << "the new window was not told";
    EXPECT_TRUE(on_gui_thread);
}

TEST(WindowsDesktop, SeesAnotherProgramsWindowMoveFillItsMonitorAndCloseAndTellsOfEach)
{
    app();
    auto desktop = make_desktop();
    int told = 0;
    const bool watched = desktop->watch_changes([&] { ++told; });
    EXPECT_EQ(watched, !under_wine()) << "under wine the desktop is to be asked again and again";
    OtherProgram other;
    ASSERT_TRUE(other.started());
    // Each change is told, where the desktop watches, and answered when asked.
    const auto told_and = [&](const std::function<bool()>& answered) {
        return settle_until([&] { return (!watched || told > 0) && answered(); });
    };
    const auto carried_out = [&](const std::string& command) {
        told = 0;
        other.send(command);
        return settle_until([&] { return other.done(); });
    };

    ASSERT_TRUE(carried_out("at 200 150 700 450"));
    EXPECT_TRUE(told_and([&] { return lists(desktop->window_platforms(), 200, 150, 700, 450); })) << "shown";
    ASSERT_TRUE(carried_out("at 260 320 760 620"));
    EXPECT_TRUE(told_and([&] { return lists(desktop->window_platforms(), 260, 320, 760, 620); })) << "moved";
    EXPECT_EQ(desktop->fullscreen_front(), std::nullopt) << "a captioned window is no fullscreen one";

    ASSERT_TRUE(carried_out("fullscreen"));
    const ScreenRect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_TRUE(told_and([&] { return desktop->fullscreen_front() == screen; })) << "filling the screen";

    told = 0;
    other.close();
    ASSERT_TRUE(settle_until([&] { return other.ended(); }));
    EXPECT_TRUE(told_and([&] { return !desktop->fullscreen_front(); })) << "closed";
}

} // namespace
