#include "app/picture_window.h"
#include "settle.h"
#include "test_window.h"

#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

void click_at(int x, int y)
{
    SetCursorPos(x, y);
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
}

// The user works in a window of their own while the crab sits beside it: neither a click on the
// crab nor its menu closing takes the keyboard from that window.
TEST(PetWindowFocus, TheUsersWindowKeepsTheKeyboardWhenTheCrabIsClickedOrItsMenuCloses)
{
    app();
    TestWindow work(L"The user's work", {100, 100, 600, 400});
    PictureWindow crab(nullptr, 80, 80);
    bool pressed = false;
    crab.pressed = [&](QPoint) { pressed = true; };
    crab.show_cells(SpriteGrid(10, std::string(10, 'o')), {{'o', "#D97757"}}, 8);
    crab.move(800, 500);
    crab.show();
    const auto crab_window = reinterpret_cast<HWND>(crab.winId());
    ASSERT_TRUE(settle_until([&] { return IsWindowVisible(crab_window) != FALSE; }));
    // The toolkit's own styles, set when it shows the window, leave ours in place.
    EXPECT_TRUE(GetWindowLongPtrW(crab_window, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
    SetForegroundWindow(work.handle());
    ASSERT_TRUE(settle_until([&] { return GetForegroundWindow() == work.handle(); }));

    click_at(840, 540);
    ASSERT_TRUE(settle_until([&] { return pressed; })) << "the click never reached the crab";
    TestWindow::pump();
    EXPECT_NE(GetForegroundWindow(), crab_window) << "a click";

    QMenu menu;
    bool chosen = false;
    QObject::connect(menu.addAction("Go for a walk"), &QAction::triggered, [&] { chosen = true; });
    popup_menu(&menu, QPoint(840, 540));
    ASSERT_TRUE(settle_until([&] { return menu.isVisible(); }));
    menu.actions().front()->trigger();
    menu.hide();
    ASSERT_TRUE(settle_until([&] { return chosen; }));
    EXPECT_TRUE(settle_until([&] { return GetForegroundWindow() == work.handle(); }))
        << "the menu closing left the keyboard with "
        << (GetForegroundWindow() == crab_window ? "the crab" : "another window");
}

} // namespace
