#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QPointer>

#include <nlohmann/json.hpp>

#include "app/fullscreen_yield.h"
#include "app/pet_state.h"
#include "app/support.h"
#include "core/clock.h"
#include "core/crab_size.h"
#include "core/event_queue.h"
#include "core/rng.h"
#include "core/screen_layout.h"
#include "core/sprites.h"
#include "platform/beeper.h"
#include "platform/desktop.h"

// How long a read of the window tops serves, in seconds.
inline constexpr double PLATFORM_CACHE_AGE = 1.0;

class Bubble;
class PictureWindow;

// What the pet needs from the world: all of it differs between a test and a real run.
struct PetWorld {
    Clock& clock;
    Rng& rng;
    std::shared_ptr<Desktop> desktop; // workers read the focused title too
    Beeper& beeper;
    std::filesystem::path state_file; // state.json
};

// The pet that every behaviour shares: its window and bubble, where it is and how it moves, what
// it stands on, its state and mood, the option flags, the saved state and the queue that workers
// post to. It knows no behaviour; behaviours act on it through these fields and operations.
// GUI thread only, except `q`.
class Pet {
public:
    explicit Pet(PetWorld world);
    ~Pet();
    Pet(const Pet&) = delete;
    Pet& operator=(const Pet&) = delete;

    // --- drawing and the window
    void draw(const SpriteGrid& grid);
    void place();
    long long commits() const;
    const Palette& palette() const;

    // --- speech
    void say(const std::string& text);
    void wave(const std::string& text = "");
    void move_bubble();
    void close_bubble();

    // --- the moves every behaviour may start
    void fall(double vx = 0.0, double vy = 0.0);
    void glide(double tx, double ty, std::function<void()> then);
    void _landed();
    void _climbed(const Platform& plat);
    // The window tops, read afresh when forced or when the last read is over a second old.
    const std::vector<Platform>& platforms(bool force = false);

    // The monitors changed (one unplugged or added, a laptop undocked, a screen resized): the pet
    // lives on the new ones from now on. A pet whose monitor has gone comes onto the nearest one
    // left, and it, its bubble and where it is heading are brought inside its monitor.
    void fit_screens(ScreenLayout layout);
    // The monitor the pet is on: the one holding its centre, else the nearest.
    const Monitor& monitor() const { return screens.at(size.centre_x(x), y + size.height() / 2.0); }

    // The crab, where it is heading and its bubble brought inside its monitor.
    void keep_inside();
    // The crab drawn at another size from now on, and saved: it keeps its feet and its centre line
    // where they were, on its monitor, and its bubble moves with it.
    void set_size(CrabSize to);

    // The focused window's rectangle while it is fullscreen, or nothing, as the desktop tells it
    // now: the pet leaves that screen, or comes back.
    void fullscreen_changed(std::optional<ScreenRect> front);

    // Writes the saved state. A save that fails where the last one worked, or for a new reason, is
    // told once: on standard error and, unless in_bubble is off (no window may open then), in a
    // bubble. The next save tries again.
    void save_state(bool in_bubble = true);
    void beep(int freq, int dur);
    // Tells whoever listens (the companion link) of a life event: "dazed", "commit", "intervene".
    void publish_event(const std::string& kind)
    {
        if (on_event)
            on_event(kind);
    }
    std::function<void(const std::string& kind)> on_event;
    // The time every deadline, cooldown and interval is planned on: it never steps (Clock).
    double now() const { return world.clock.monotonic(); }
    // The calendar time: for the time of day and for times saved or shared with another program.
    double wall_time() const { return world.clock.wall(); }

    PetWorld world;
    QPointer<PictureWindow> root;
    FullscreenYield fullscreen; // every window of the pet moves through it
    ScreenLayout screens;
    CrabSize size; // state.json's "size"
    std::shared_ptr<EventQueue> q = std::make_shared<EventQueue>();
    bool opt_sounds = true;
    bool opt_brain = false;
    // False while the start-up lookup of the keys has not answered: opt_brain is then off for
    // want of keys, not by the user's choice, and a save keeps the saved "brain" option as it is.
    bool brain_settled = true;
    bool opt_gravity = true;
    bool opt_pomo = false;
    nlohmann::ordered_json st;

    struct DrawKey {
        const SpriteGrid* grid;
        bool sulking;
        bool crowned;
        bool operator==(const DrawKey&) const = default;
    };
    std::optional<DrawKey> last_drawn;

    QPointer<Bubble> bubble;
    double bubble_until = 0.0;

    PetState state = PetState::idle;
    double state_until = 0.0;
    long long anim_count = 0;
    bool frame_flip = false;
    int happiness = 80;
    bool sulking = false;

    double x = 0.0;
    double y = 0.0;
    double vx = 0.0;
    double vy = 0.0;
    Support support = Support::ground();
    std::vector<Platform> plat_cache;
    double plat_checked = 0.0;
    std::optional<double> target_x;
    std::optional<std::pair<double, double>> glide_target;
    std::function<void()> glide_then;
    double next_wander = 0.0;
    bool thrown = false; // in flight after a throw by the user
};
