// The window list read straight from the X server, with many windows and with windows that go
// away while it is read. The windows are the test's own, opened where it asks.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "own_windows.h"
#include "platform/desktop.h"
#include "platform/window_look.h"
#include "platform/x11/x_window_facts.h"
#include "x_desktop.h"

void PrintTo(const XWindowFacts& f, std::ostream* os)
{
    *os << (f.viewable ? "viewable " : "hidden ") << f.x << "," << f.y << " " << f.width << "x" << f.height
        << " border " << f.border << " extents " << f.extents[0] << "," << f.extents[1] << "," << f.extents[2] << ","
        << f.extents[3] << " title " << testing::PrintToString(f.title.substr(0, 60));
}

namespace {

using ownwin::OwnWindows;
using ownwin::TitleIn;
using ownwin::WindowSpec;

class WindowList : public xdesk::XDesktopTest {
protected:
    void SetUp() override
    {
        XDesktopTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(own.ok()) << "cannot open the display";
        ASSERT_TRUE(own.wait_only_own()) << "other windows stay on the desktop; the lists below would not be ours";
        desktop = make_desktop();
    }

    // The tops the pet should find: those of `shown` windows, in the window manager's order.
    std::vector<Platform> expected_tops(const std::map<Window, WindowSpec>& shown)
    {
        std::vector<Platform> tops;
        for (Window w : own.client_list())
            if (auto it = shown.find(w); it != shown.end())
                tops.push_back(ownwin::frame_top(it->second, own.extents(w)));
        return tops;
    }

    OwnWindows own;
    std::unique_ptr<Desktop> desktop;
};

enum class Kind { shown, small, excluded, minimised };

struct Case {
    Kind kind;
    WindowSpec spec;
};

// Five hundred windows spread over the screen: every tenth too small or excluded by its title,
// every fiftieth minimised, and a few with long, broken or old-style titles.
std::vector<Case> five_hundred()
{
    std::vector<Case> cases;
    for (int i = 0; i < 500; ++i) {
        Case c{Kind::shown,
               {(i * 37) % 1400, 10 + (i * 53) % 600, 200 + i % 150, 100 + i % 120, "window " + std::to_string(i)}};
        if (i % 10 == 3)
            c.kind = Kind::small, c.spec.width = 60, c.spec.height = 30;
        else if (i % 10 == 5)
            c.kind = Kind::excluded, c.spec.title = "System Settings " + std::to_string(i);
        else if (i % 50 == 7)
            c.kind = Kind::minimised;
        cases.push_back(c);
    }
    const std::vector<std::tuple<int, Kind, TitleIn, std::string>> titles = {
        {11, Kind::shown, TitleIn::net_wm_name, std::string(10000, 'w')},
        {12, Kind::excluded, TitleIn::net_wm_name, std::string(9992, 'x') + "Settings"},
        {14, Kind::shown, TitleIn::net_wm_name, "caf\xC3 \xFF\xFE broken"},
        {16, Kind::excluded, TitleIn::net_wm_name, "\xC0\xAF SeTTings \xFF"},
        {18, Kind::shown, TitleIn::wm_name_string, "Caf\xE9 au lait"},
        {21, Kind::excluded, TitleIn::wm_name_compound,
         "\x1b-A\xDC"
         "bersicht settings"},
        {22, Kind::shown, TitleIn::wm_name_compound,
         "Gr\x1b-A\xFC\xDF"
         "e"},
        {24, Kind::excluded, TitleIn::wm_name_string, "Display Settings"},
    };
    for (const auto& [i, kind, in, title] : titles)
        cases[i] = {kind, {cases[i].spec.x, cases[i].spec.y, cases[i].spec.width, cases[i].spec.height, title, in}};
    return cases;
}

TEST_F(WindowList, FiveHundredWindowsGiveExactlyTheirTopsInListOrder)
{
    std::map<Window, WindowSpec> shown;
    std::vector<Window> all, minimised;
    for (const Case& c : five_hundred()) {
        Window w = own.open(c.spec);
        all.push_back(w);
        if (c.kind == Kind::shown)
            shown[w] = c.spec;
        if (c.kind == Kind::minimised)
            minimised.push_back(w);
    }
    ASSERT_TRUE(own.wait_managed(all));
    for (Window w : minimised)
        own.iconify(w);

    auto expected = expected_tops(shown);
    ASSERT_GT(expected.size(), 350u);
    EXPECT_EQ(desktop->window_platforms(), expected);

    // Both ways of reading the windows agree on everything they learn.
    std::lock_guard lock(x_mutex());
    Window root = (xlib().DefaultRootWindow)(x_display());
    auto pipelined = x_client_facts_pipelined(root);
    ASSERT_TRUE(pipelined.has_value()) << "libX11-xcb or libxcb did not load";
    auto one_by_one = x_client_facts_one_by_one(root);
    EXPECT_EQ(pipelined->size(), all.size());
    // Minimised windows may still be on their way out of sight (the window manager animates
    // that); of them it matters only that they are not viewable.
    auto settled = [](std::vector<XWindowFacts> list) {
        for (auto& facts : list)
            if (!facts.viewable)
                facts.x = facts.y = 0;
        return list;
    };
    EXPECT_EQ(settled(*pipelined), settled(one_by_one));
}

TEST_F(WindowList, AListedWindowThatHasGoneIsSkipped)
{
    WindowSpec before{100, 100, 300, 200, "before"}, after{600, 300, 300, 200, "after"};
    Window a = own.open(before), b = own.open(after);
    ASSERT_TRUE(own.wait_managed({a, b}));
    own.set_client_list({own.gone_window(), a, own.gone_window(), b, own.gone_window()});
    EXPECT_EQ(
        desktop->window_platforms(),
        (std::vector<Platform>{ownwin::frame_top(before, own.extents(a)), ownwin::frame_top(after, own.extents(b))}));
}

// Small windows come and go on another connection all the time; each read still gives exactly
// the tops of the windows that stay, whatever the windows that go did to the read.
TEST_F(WindowList, WindowsGoingAwayDuringTheReadLeaveTheOthersIntact)
{
    std::map<Window, WindowSpec> shown;
    std::vector<Window> stay;
    for (int i = 0; i < 5; ++i) {
        WindowSpec spec{100 + 250 * i, 100 + 120 * i, 240, 160, "stays " + std::to_string(i)};
        stay.push_back(own.open(spec));
        shown[stay.back()] = spec;
    }
    ASSERT_TRUE(own.wait_managed(stay));
    auto expected = expected_tops(shown);

    std::atomic<bool> stop{false};
    std::atomic<int> churned{0};
    std::thread churn([&] {
        OwnWindows other;
        for (int i = 0; other.ok() && !stop; ++i, ++churned) {
            std::vector<Window> batch;
            for (int k = 0; k < 20; ++k)
                batch.push_back(other.open({(i * 7 + k * 90) % 1800, 700 + k * 10, 60, 30, "brief"}));
            std::this_thread::sleep_for(std::chrono::milliseconds(i % 5));
            for (Window w : batch)
                other.close(w);
        }
    });
    int reads = 0, right = 0;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3); std::chrono::steady_clock::now() < end;
         ++reads)
        right += desktop->window_platforms() == expected;
    stop = true;
    churn.join();
    EXPECT_GT(churned, 10);
    EXPECT_EQ(right, reads);
}

// The watcher of the window tops hears of every change, also of one whose event another call on
// the connection read in first (the focused title, asked on a worker thread as the pet's watcher
// does): the socket no longer announces that event, and a pet standing on a window would not hear
// of it until the next one came. Calls that read nothing in wake nobody.
TEST_F(WindowList, EveryChangeReachesTheWatcherAlsoWhenAnotherCallReadItIn)
{
    static int argc = 1;
    static char name[] = "pinchlet-test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        prepare_toolkit();
        new QGuiApplication(argc, argv);
    }
    const Window w = own.open({200, 200, 300, 200, "watched"});
    ASSERT_TRUE(own.wait_managed({w}));
    int heard = 0;
    ASSERT_TRUE(desktop->watch_changes([&] { ++heard; }));
    // Whether the watcher hears of a change within a generous time.
    const auto hears = [&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (heard == 0 && std::chrono::steady_clock::now() < end)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return heard > 0;
    };
    const auto ask_title_on_a_worker = [&] { std::thread([&] { desktop->foreground_title(); }).join(); };

    desktop->window_platforms(); // what has happened so far is taken in
    QCoreApplication::processEvents();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        heard = 0;
        own.set_client_list(own.client_list()); // the list is written again: a change
        EXPECT_TRUE(hears()) << "told by the socket";

        heard = 0;
        own.set_client_list(own.client_list());
        ask_title_on_a_worker(); // reads the change's event in with its answer
        EXPECT_TRUE(hears()) << "read in by another call";

        desktop->window_platforms();
        QCoreApplication::processEvents();
        heard = 0;
        for (int i = 0; i < 5; ++i)
            ask_title_on_a_worker();
        QCoreApplication::processEvents();
        EXPECT_EQ(heard, 0) << "nothing changed";
    }
}

} // namespace
