#include <QColor>
#include <QImage>

#include <thread>

#include "pet_process.h"

using namespace std::chrono_literals;

namespace {

std::string num(int v)
{
    return std::to_string(v);
}

void pointer_to(int x, int y)
{
    xdesk::capture({"xdotool", "mousemove", num(x), num(y)});
}

void button(const char* what)
{
    xdesk::capture({"xdotool", what, "1"});
}

// Drags from (x0, y0) to (x1, y1) in `steps` pointer motions `pause` apart, then lets go `pause`
// after the last one. One xdotool run paces it all: a throw is judged from the motions just
// before the release, which the start of another process on a busy machine would push back.
void drag(int x0, int y0, int x1, int y1, int steps, std::chrono::milliseconds pause)
{
    const std::string wait = std::to_string(pause.count() / 1000.0);
    std::vector<std::string> run = {"xdotool", "mousemove", num(x0), num(y0), "mousedown", "1"};
    for (int i = 1; i <= steps; ++i)
        run.insert(run.end(),
                   {"sleep", wait, "mousemove", num(x0 + (x1 - x0) * i / steps), num(y0 + (y1 - y0) * i / steps)});
    run.insert(run.end(), {"sleep", wait, "mouseup", "1"});
    xdesk::capture(run);
}

// Waits until the pet's window has stood still for half a second; its place then.
std::optional<e2e::Window> at_rest(std::chrono::milliseconds limit)
{
    std::optional<e2e::Window> last;
    auto still_since = std::chrono::steady_clock::now();
    const bool rested = e2e::eventually(limit, [&] {
        auto now = e2e::main_window();
        if (!now || !last || now->rect != last->rect)
            still_since = std::chrono::steady_clock::now();
        last = now;
        return last && std::chrono::steady_clock::now() - still_since >= 500ms;
    });
    return rested ? last : std::nullopt;
}

// The pet's other window (its bubble) once it is mapped.
std::optional<e2e::Window> wait_bubble(unsigned long pet_id)
{
    std::optional<e2e::Window> bubble;
    e2e::eventually(10s, [&] {
        for (const auto& candidate : e2e::pet_windows())
            if (candidate.id != pet_id)
                bubble = candidate;
        return bubble.has_value();
    });
    return bubble;
}

} // namespace

class HandlingTest : public xdesk::XDesktopTest {
protected:
    void SetUp() override
    {
        xdesk::XDesktopTest::SetUp();
        if (IsSkipped())
            return;
        pet.start();
        window = e2e::wait_main_window(30s);
        ASSERT_TRUE(window);
    }
    e2e::PetProcess pet;
    std::optional<e2e::Window> window;
};

TEST_F(HandlingTest, DroppedOverAWindowItLandsOnItsFrameAndFallsWhenItLeaves)
{
    // Low on the screen: the pet notices the window has gone, then falls the 140 px to the ground
    // line.
    xdesk::XTerm term("Workbench", 700, 860, {}, 80, 8);
    ASSERT_TRUE(term.ok());
    ASSERT_TRUE(e2e::wait_greeting_over(30s)); // its wave stops any flight
    const xdesk::Rect frame = term.frame();

    // Slowly (well below the throw speed) from the pet to a point above the window.
    const auto start = e2e::main_window().value();
    drag(start.rect.x + 36, start.rect.y + 40, frame.x + frame.width / 2, frame.y - 150, 15, 80ms);
    const auto rest = at_rest(6s);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->rect.y + rest->rect.height, frame.y) << "standing on the frame's top edge";

    // The window moves away: the pet falls to the ground line.
    e2e::MoveWatch watch(rest->id);
    xdesk::capture({"wmctrl", "-i", "-r", term.id(), "-e", "0,100,100,-1,-1"});
    ASSERT_TRUE(watch.until_y(1080 - 80 - 56, 30s)) << "never reached the ground line";
    const auto settled = at_rest(6s);
    ASSERT_TRUE(settled);
    EXPECT_EQ(settled->rect.y, 1080 - 80 - 56);
}

// A still pet standing on a window is woken by the desktop's own events when that window moves,
// is minimised or closes: it sets off at its next tick, not at its next look at the window tops
// (up to a second later). The delay is counted in the pet's own ticks as the machine lets them run
// (the median gap between its moves as it falls right after), from the moment the tool that
// changed the window has ended, so a loaded machine slows both alike. Three tries, so that a pet
// that only looks once a second would rarely pass; the delay in milliseconds on a quiet machine
// is a figure of bench/ (held_motion).
TEST_F(HandlingTest, AStillPetSeesItsWindowGoAtOnce)
{
    ASSERT_TRUE(e2e::wait_greeting_over(30s)); // its wave stops any flight
    for (const char* how : {"moved", "minimised", "closed"}) {
        auto term =
            std::make_unique<xdesk::XTerm>(std::string("Perch-") + how, 700, 700, std::vector<std::string>{}, 80, 8);
        ASSERT_TRUE(term->ok());
        const xdesk::Rect frame = term->frame();
        const auto start = at_rest(6s).value();
        drag(start.rect.x + 36, start.rect.y + 40, frame.x + frame.width / 2, frame.y - 150, 15, 80ms);
        const auto rest = at_rest(6s);
        ASSERT_TRUE(rest) << how;
        ASSERT_EQ(rest->rect.y + rest->rect.height, frame.y) << how << ": standing on the frame's top edge";
        std::this_thread::sleep_for(1500ms); // still for longer than its once-a-second look

        e2e::MoveWatch watch(rest->id);
        const auto before = std::chrono::steady_clock::now();
        if (std::string(how) == "moved")
            xdesk::capture({"wmctrl", "-i", "-r", term->id(), "-e", "0,100,100,-1,-1"});
        else if (std::string(how) == "minimised")
            xdesk::capture({"xdotool", "windowminimize", term->id()});
        else
            term.reset();
        const auto changed = std::chrono::steady_clock::now() - before;
        const auto set_off = watch.until_off_y(rest->rect.y, 30s);
        ASSERT_TRUE(set_off) << how << ": the pet never moved";
        const auto tick = watch.tick_now(8, 30s);
        ASSERT_TRUE(tick) << how << ": the pet did not fall";
        const auto late = std::max(std::chrono::steady_clock::duration::zero(), *set_off - changed);
        EXPECT_LE(late / *tick, 8) << how << ": set off "
                                   << std::chrono::duration_cast<std::chrono::milliseconds>(late).count()
                                   << " ms after the change, its tick now " << tick->count() << " µs";
        ASSERT_TRUE(at_rest(6s)) << how;
    }
}

// The pet's windows are moved behind the toolkit's back: where it has landed, a click must
// still reach it and open its bubble beside its new place.
TEST_F(HandlingTest, FastDragThrowsThePetLandsAndAClickThereReachesIt)
{
    ASSERT_TRUE(e2e::wait_greeting_over(30s)); // its wave stops any flight
    const auto start = e2e::main_window().value();
    drag(start.rect.x + 36, start.rect.y + 40, 500, 300, 4, 15ms);
    std::this_thread::sleep_for(100ms);
    const auto flying = e2e::main_window().value();
    EXPECT_NE(flying.rect.x, 500 - 36) << "it keeps flying after the release";
    const auto rest = at_rest(8s);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->rect.y, 1080 - 80 - 56);
    ASSERT_NE(rest->rect.x, start.rect.x);

    pointer_to(rest->rect.x + 36, rest->rect.y + 40);
    button("click");
    const auto bubble = wait_bubble(rest->id);
    ASSERT_TRUE(bubble) << "the click at the pet's new place opened no bubble";
    const auto pet_now = e2e::main_window().value();
    EXPECT_EQ(pet_now.rect, rest->rect) << "a click does not move it";
    EXPECT_EQ(bubble->rect.y + bubble->rect.height, pet_now.rect.y + 10);
}

TEST_F(HandlingTest, ClickOpensACleanBubbleBesideThePet)
{
    ASSERT_TRUE(e2e::wait_greeting_over(30s)); // its bubble is not the one looked at
    const auto w = e2e::main_window().value();
    pointer_to(w.rect.x + 36, w.rect.y + 40);
    button("click");
    const auto bubble = wait_bubble(w.id);
    ASSERT_TRUE(bubble);
    const auto pet_now = e2e::main_window().value();
    EXPECT_EQ(bubble->rect.x, pet_now.rect.x + 72 + 4);
    EXPECT_EQ(bubble->rect.y + bubble->rect.height, pet_now.rect.y + 10);

    const auto shot = pet.dir() / "bubble.png";
    const xdesk::Rect& b = bubble->rect;
    xdesk::capture({"import", "-window", "root", "-crop",
                    num(b.width) + "x" + num(b.height) + "+" + num(b.x) + "+" + num(b.y), shot.string()});
    QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull());
    int paper = 0, ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            paper += c == QColor("#FAF9F5");
            ink += c == QColor("#3D3929");
            EXPECT_NE(c, QColor("#1d1c1a"));
        }
    EXPECT_GT(paper, b.width * b.height / 2) << "the bubble's own background";
    EXPECT_GT(ink, 2 * (b.width + b.height)) << "a border and text";
}
