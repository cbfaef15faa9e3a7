#pragma once

#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPoint>
#include <QPointer>

#include <nlohmann/json.hpp>

#include "ai/ai_settings.h"
#include "core/api_keys.h"
#include "core/clock.h"
#include "core/event_queue.h"
#include "core/rng.h"
#include "core/sprites.h"
#include "motion/physics.h"
#include "motion/support.h"
#include "platform/beeper.h"
#include "platform/desktop.h"

class Bubble;
class Brain;
class HttpClient;
class IdleCache;
class PictureWindow;
class QTimer;
class QWidget;

inline constexpr int TICK_MS = 40;

// Everything that differs between a real run and a test comes in here.
struct PetServices {
    Clock& clock;
    Rng& rng;
    Desktop& desktop;
    Beeper& beeper;
    std::shared_ptr<ApiKeys> keys;
    AiSettings ai;                                                 // the user's name, models and hosts
    std::filesystem::path state_file;                              // state.json
    std::shared_ptr<HttpClient> http;                              // the AI providers' transport
    std::function<std::optional<std::filesystem::path>()> capture; // a screenshot for work tips
    std::function<void(std::function<void()>)> start_worker;       // runs slow work off the GUI thread
    bool start_timers = true;                                      // tests drive the jobs by hand
};

// The application object: the main window, every field of the pet, the option flags, the event
// queue from worker threads and the timers that drive everything else. GUI thread only, except
// `q` and `happiness` (read by AI workers).
class Pinchlet {
public:
    explicit Pinchlet(PetServices services);
    ~Pinchlet();
    Pinchlet(const Pinchlet&) = delete;
    Pinchlet& operator=(const Pinchlet&) = delete;

    // --- jobs and lifecycle
    void tick(); // one tick, its failure logged as "tick", the next one scheduled
    void _tick();
    void quit();
    void handle_queue();
    void save_state();
    // Takes keys that arrived after start-up, and sets opt_brain by the start rule.
    void keys_arrived();

    // --- drawing
    long long commits() const;
    const Palette& palette() const;
    void draw(const SpriteGrid& grid);
    void place();

    // --- speech
    void say(const std::string& text);
    void wave(const std::string& text = "");
    void move_bubble();
    void close_bubble();

    // --- motion
    void fall(double vx = 0.0, double vy = 0.0);
    void glide(double tx, double ty, std::function<void()> then);
    void _landed();
    void _climbed(const Platform& plat);
    const std::vector<Platform>& platforms(bool force = false);
    void start_wander();
    void air_tick();
    void walk_tick();
    void glide_tick();
    void check_support();

    // --- pointer
    void on_press(QPoint local);
    void on_drag();
    void on_release(bool control_held = false);

    // --- AI
    Brain& brain() { return *brain_; }

    // --- the pet's fields, under their own names
    PetServices svc;
    QPointer<PictureWindow> root;
    int sw = 0;
    int sh = 0;
    EventQueue q;
    bool opt_sounds = true;
    bool opt_brain = false;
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

    std::string state = "idle";
    double state_until = 0.0;
    long long anim_count = 0;
    bool frame_flip = false;
    std::atomic<int> happiness{80};
    double last_decay = 0.0;
    bool sulking = false;
    double next_nag = 0.0;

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

    std::optional<QPoint> drag_off;
    bool dragged = false;
    std::deque<Sample> drag_trail;

    std::string bracket;

private:
    void start_timers();
    void start_sulking();
    void nag_timer(double now);
    void land(const Hit& hit);
    Screen screen() const { return {sw, sh}; }
    Body body() const { return {x, y, vx, vy}; }
    void set_body(const Body& b);
    void beep(int freq, int dur);

    QPointer<QTimer> tick_timer_; // owned by the main window
    std::unique_ptr<IdleCache> idle_cache_;
    std::unique_ptr<Brain> brain_;
};

bool is_idle_or_walking(const std::string& state);
