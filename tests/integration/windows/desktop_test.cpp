// The desktop queries against real windows of wine's (or Windows') window manager.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/desktop.h"
#include "platform/desktop_parsing.h"
#include "test_window.h"

namespace {

bool lists(const std::vector<Platform>& platforms, const RECT& r)
{
    auto wanted = platform_of(r.left, r.top, r.right - r.left, r.bottom - r.top);
    return wanted && std::find(platforms.begin(), platforms.end(), *wanted) != platforms.end();
}

TEST(WindowsDesktop, ListsTheTopsOfVisibleWindowsButNotHiddenMinimisedOrExcludedOnes)
{
    auto desktop = make_desktop();
    TestWindow shown(L"Crab notes \u00fc\u65e5\u672c \U0001F980", {100, 200, 500, 460});
    TestWindow hidden(L"Hidden notes", {120, 300, 520, 560});
    ShowWindow(hidden.handle(), SW_HIDE);
    TestWindow minimised(L"Minimised notes", {140, 320, 540, 580});
    ShowWindow(minimised.handle(), SW_MINIMIZE);
    TestWindow own(L"Pinchlet speech", {160, 340, 560, 600});
    TestWindow settings(L"Display Settings", {180, 360, 580, 620});
    TestWindow::pump();

    auto platforms = desktop->window_platforms();
    EXPECT_TRUE(lists(platforms, shown.rect()));
    EXPECT_FALSE(lists(platforms, hidden.rect()));
    EXPECT_FALSE(lists(platforms, own.rect()));
    EXPECT_FALSE(lists(platforms, settings.rect()));
    EXPECT_FALSE(IsWindowVisible(minimised.handle()) && !IsIconic(minimised.handle()));
    for (const Platform& p : platforms)
        EXPECT_FALSE(p.left == minimised.rect().left + 8 && p.top == minimised.rect().top);
}

// Wine has dwmapi but answers E_NOTIMPL for the cloaking attribute; windows are then listed as if
// nothing were cloaked. On Windows itself the attribute answers and this case is not reachable.
TEST(WindowsDesktop, ListsWindowsWhenTheWindowManagerCannotSayWhetherTheyAreCloaked)
{
    TestWindow shown(L"Cloak question", {200, 220, 600, 500});
    HMODULE dwm = LoadLibraryW(L"dwmapi.dll");
    ASSERT_NE(dwm, nullptr);
    using Fn = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
    auto attribute = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dwm, "DwmGetWindowAttribute")));
    ASSERT_NE(attribute, nullptr);
    INT32 cloaked = 0;
    HRESULT answer = attribute(shown.handle(), 14, &cloaked, sizeof cloaked);
    if (SUCCEEDED(answer))
        GTEST_SKIP() << "the window manager answers the cloaking question here";
    EXPECT_TRUE(lists(make_desktop()->window_platforms(), shown.rect()));
}

TEST(WindowsDesktop, ReadsTheFocusedWindowsTitleExactly)
{
    const wchar_t* title = L"Na\u00efve caf\u00e9 \u2013 \u65e5\u672c\u8a9e \U0001F980 notes";
    TestWindow window(title, {150, 150, 650, 450});
    SetForegroundWindow(window.handle());
    TestWindow::pump();
    ASSERT_EQ(GetForegroundWindow(), window.handle());
    EXPECT_EQ(make_desktop()->foreground_title(),
              "Na\xC3\xAFve caf\xC3\xA9 \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\xA6\x80 notes");
}

TEST(WindowsDesktop, CountsIdleTimeFromTheLastInput)
{
    auto desktop = make_desktop();
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    input.mi.dx = 1;
    ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
    EXPECT_LT(desktop->idle_seconds(), 0.5);
    Sleep(1300);
    double idle = desktop->idle_seconds();
    EXPECT_GE(idle, 1.2);
    EXPECT_LT(idle, 5.0);
}

TEST(WindowsDesktop, MovesThePointerAndIgnoresCoordinatesOffAnyScreen)
{
    auto desktop = make_desktop();
    desktop->set_cursor_pos(210.8, 170.2);
    POINT at{};
    ASSERT_TRUE(GetCursorPos(&at));
    EXPECT_EQ(at.x, 210);
    EXPECT_EQ(at.y, 170);
    desktop->set_cursor_pos(std::numeric_limits<double>::quiet_NaN(), 40);
    desktop->set_cursor_pos(1e12, 40);
    ASSERT_TRUE(GetCursorPos(&at));
    EXPECT_EQ(at.x, 210);
    EXPECT_EQ(at.y, 170);
}

} // namespace
