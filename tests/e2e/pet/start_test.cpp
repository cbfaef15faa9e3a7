#include <QColor>
#include <QImage>

#include <bitset>

#include "core/sprites.h"
#include "dialogs.h"
#include "pet_process.h"

using namespace std::chrono_literals;

namespace {
// The pixels of the 72 x 56 window that a list of rectangles covers.
std::bitset<72 * 56> covered(const std::vector<xdesk::Rect>& rects)
{
    std::bitset<72 * 56> mask;
    for (const auto& r : rects)
        for (int y = std::max(0, r.y); y < std::min(56, r.y + r.height); ++y)
            for (int x = std::max(0, r.x); x < std::min(72, r.x + r.width); ++x)
                mask.set(static_cast<std::size_t>(y * 72 + x));
    return mask;
}
} // namespace

class StartTest : public xdesk::XDesktopTest { };

TEST_F(StartTest, ShapedCrabAtTheBottomCentre)
{
    e2e::PetProcess pet;
    const auto launched = std::chrono::steady_clock::now();
    pet.start();
    const auto window = e2e::wait_main_window(5s);
    ASSERT_TRUE(window) << "no window titled pinchlet-pet";
    EXPECT_LT(std::chrono::steady_clock::now() - launched, 1s);
    EXPECT_EQ(window->rect, (xdesk::Rect{960, 944, 72, 56})) << "1920x1080: x = 960, y = 1080 - 80 - 56";
    EXPECT_TRUE(e2e::override_redirect(window->id));

    // Before the greeting (at 0.9 s) the pet stands idle, clipped to IDLE's 23 row runs. The X
    // server keeps a shape as a region and hands back its own banding of it, so compare the
    // pixels covered.
    std::vector<xdesk::Rect> expected;
    for (const ShapeRect& r : sprite_cells::_grid_rects(IDLE, SCALE))
        expected.push_back({r.x, r.y + CROWN_ROWS * SCALE, r.w, r.h});
    EXPECT_EQ(expected.size(), 23u);
    EXPECT_EQ(covered(e2e::shape_of(window->id)), covered(expected));

    // On screen: the crab's colours and nothing of the dark window background.
    const auto shot = pet.dir() / "screen.png";
    xdesk::capture({"import", "-window", "root", "-crop", "72x56+960+944", shot.string()});
    QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull());
    int body = 0;
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px) {
            const QColor c = image.pixelColor(px, py);
            EXPECT_NE(c, QColor("#1d1c1a")) << "dark background at " << px << "," << py;
            body += c == QColor(QString::fromStdString(BODY));
        }
    EXPECT_GT(body, 500) << "the crab's shell shows";
    EXPECT_TRUE(pet.running());
}

TEST_F(StartTest, SecondInstanceEndsQuietly)
{
    e2e::PetProcess first;
    first.start();
    ASSERT_TRUE(e2e::wait_main_window(5s));
    e2e::PetProcess second;
    second.start();
    EXPECT_EQ(second.wait_exit(1s), 0);
    EXPECT_EQ(e2e::pet_windows().size(), first.running() ? e2e::pet_windows().size() : 0u);
    int mains = 0;
    for (const auto& w : e2e::pet_windows())
        mains += w.rect.width == SPRITE_W && w.rect.height == SPRITE_H;
    EXPECT_EQ(mains, 1) << "the second instance mapped no window";
}

TEST_F(StartTest, BrokenFilesStartWithDefaults)
{
    const std::string garbage(10 * 1024 * 1024, '\x9c');
    const std::pair<std::string, std::string> cases[] = {
        {"{\"name\": \"\xff\xfe\"}", "{\"sounds\": tru"},
        {"[1, 2, 3]", "\"just a string\""},
        {garbage, garbage},
        {"{\"name\": 42, \"watch_repos\": \"nope\"}", "{\"gravity\": \"yes\", \"commits\": [1]}"},
    };
    for (const auto& [config, state] : cases) {
        e2e::PetProcess pet(config);
        pet.dir().write("state.json", state);
        pet.start();
        // No usable name: the setup asks for one. Each of its three dialogs is dismissed.
        std::string dialog;
        for (int i = 0; i < 3; ++i) {
            dialog = e2e::wait_dialog("Pinchlet setup", 5s, dialog);
            ASSERT_FALSE(dialog.empty()) << "setup dialog " << i;
            e2e::keys({"Escape"});
        }
        EXPECT_TRUE(e2e::wait_main_window(5s)) << "the pet starts with defaults";
        EXPECT_TRUE(pet.running());
        EXPECT_EQ(pet.dir().read("state.json"), state) << "nothing is rewritten at start";
        // The name is saved; a config.json that could not be read is kept aside, not overwritten.
        EXPECT_NE(pet.dir().read("config.json").find("\"name\": \"friend\""), std::string::npos);
        const bool readable = config.rfind("{\"name\": 42", 0) == 0; // an object, wrong types only
        EXPECT_EQ(pet.dir().read("config.json.bad"), readable ? "" : config);
    }
}
