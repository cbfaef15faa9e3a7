#include "wayland_session.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <X11/Xlib.h>

#include "carry.h"
#include "fake_provider.h"

using namespace std::chrono_literals;

namespace e2e {

NativeWindow::NativeWindow(const std::string& title)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("GDK_BACKEND", "wayland");
    process_.setProcessEnvironment(env);
    process_.start(
        "gjs", {QString(PINCHLET_SOURCE_DIR) + "/tests/support/shell/native_window.js", QString::fromStdString(title)});
}

NativeWindow::~NativeWindow()
{
    process_.kill();
    process_.waitForFinished();
}

std::optional<Window> at_rest(std::chrono::milliseconds limit)
{
    std::optional<Window> last;
    auto still_since = std::chrono::steady_clock::now();
    const bool rested = eventually(limit, [&] {
        auto now = main_window();
        if (!now || !last || now->rect != last->rect)
            still_since = std::chrono::steady_clock::now();
        last = now;
        return last && std::chrono::steady_clock::now() - still_since >= 500ms;
    });
    return rested ? last : std::nullopt;
}

void drag_pet(const Window& /*pet*/, int x, int y)
{
    const char* display = std::getenv("DISPLAY");
    _XDisplay* d = XOpenDisplay(display);
    if (!d)
        return;
    (void)carry(display ? display : "", d, x, y);
    XCloseDisplay(d);
}

bool pet_on_screen()
{
    for (const auto& w : pet_windows())
        if (w.rect.x + w.rect.width > 0 && w.rect.y + w.rect.height > 0 && w.rect.x < 1920 && w.rect.y < 1080)
            return true;
    return false;
}

int crab_pixels(const std::string& png, const xdesk::Rect& r)
{
    const QImage shot(QString::fromStdString(png));
    int n = 0;
    for (int y = std::max(0, r.y); y < std::min(shot.height(), r.y + r.height); ++y)
        for (int x = std::max(0, r.x); x < std::min(shot.width(), r.x + r.width); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // The shell's colour, #DA7756.
            n += std::abs(c.red() - 0xDA) < 12 && std::abs(c.green() - 0x77) < 12 && std::abs(c.blue() - 0x56) < 12;
        }
    return n;
}

int changed_outside_shape(const std::string& before_png, const std::string& now_png, const Window& window)
{
    const QImage before(QString::fromStdString(before_png));
    const QImage now(QString::fromStdString(now_png));
    const std::vector<xdesk::Rect> shape = shape_of(window.id);
    const xdesk::Rect& r = window.rect;
    auto in_shape = [&](int x, int y) {
        for (const auto& s : shape)
            if (x >= s.x && x < s.x + s.width && y >= s.y && y < s.y + s.height)
                return true;
        return false;
    };
    auto differ = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) > 16 || std::abs(a.green() - b.green()) > 16
            || std::abs(a.blue() - b.blue()) > 16;
    };
    int n = 0;
    for (int y = std::max(0, r.y); y < std::min({before.height(), now.height(), r.y + r.height}); ++y)
        for (int x = std::max(0, r.x); x < std::min({before.width(), now.width(), r.x + r.width}); ++x)
            n += !in_shape(x - r.x, y - r.y) && differ(before.pixelColor(x, y), now.pixelColor(x, y));
    return n;
}

void expect_ride_on_native_window(const std::string& title, const xdesk::Rect& frame,
                                  const NativeWindowControls& controls, const std::string& shot_name)
{
    FakeProvider provider;
    const std::string url = provider.url();
    PetProcess pet("{\n \"name\": \"Tester\",\n \"mistral_key\": \"test-key\",\n \"mistral_url\": \"" + url
                   + "\",\n \"openrouter_url\": \"" + url + "\",\n \"gemini_url\": \"" + url + "\",\n \"site_url\": \""
                   + url + "\"\n}");
    // The screen before the pet comes, to tell what lies beneath its windows.
    const auto before = std::filesystem::path(pet.dir().path()) / "before.png";
    controls.screenshot(before.string());
    pet.start(std::getenv("DBUS_SESSION_BUS_ADDRESS"));
    ASSERT_TRUE(wait_main_window(60s));
    ASSERT_TRUE(wait_greeting_over(60s)); // its wave stops any flight

    // Dropped above the native window, it lands on its top, drawn above it.
    drag_pet(main_window().value(), frame.x + frame.width / 2, frame.y - 150);
    const auto rest = at_rest(20s);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->rect.y + rest->rect.height, frame.y) << "standing on the native window's top edge";
    const auto shot = std::filesystem::path(pet.dir().path()) / "standing.png";
    controls.screenshot(shot.string());
    EXPECT_GT(crab_pixels(shot.string(), rest->rect), 100) << "the crab is not drawn over the native window: " << shot;
    EXPECT_EQ(changed_outside_shape(before.string(), shot.string(), *rest), 0)
        << "the crab's window hides what is beneath it beyond the crab: " << shot;
    if (const char* keep = std::getenv("PINCHLET_TEST_SHOTS"))
        std::filesystem::copy_file(shot, std::filesystem::path(keep) / shot_name,
                                   std::filesystem::copy_options::overwrite_existing);

    // The window moves away: the pet falls to the ground line.
    MoveWatch watch(rest->id);
    controls.move(1250, 100);
    EXPECT_TRUE(watch.until_y(GROUND_Y, 30s)) << "never reached the ground line";

    // The focused window's title reaches the AI prompt (the brain's first comment, a minute in).
    EXPECT_TRUE(eventually(120s, [&] {
        for (const auto& request : provider.requests())
            if (request.body.find(title) != std::string::npos)
                return true;
        return false;
    })) << "no prompt with the focused window's title";

    // Made fullscreen, and focused: the pet leaves the screen.
    controls.fullscreen_and_focus();
    EXPECT_TRUE(eventually(30s, [] { return !pet_on_screen(); })) << "the pet stays over the fullscreen window";
}

} // namespace e2e
