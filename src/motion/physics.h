#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "app/support.h"
#include "core/crab_size.h"
#include "core/screen_layout.h"

// The pet's motion as plain arithmetic, px and px per tick; the hub applies the outcomes.
inline constexpr double WALK_SPEED = 3;
inline constexpr double GRAVITY = 1.5;
inline constexpr double GLIDE_SPEED = 8;
inline constexpr double BOUNCE_THRESHOLD = 9;   // a landing faster than this bounces
inline constexpr double HARD_LANDING = 16;      // a thrown pet landing this fast is dazed
inline constexpr double SUPPORT_TOLERANCE = 10; // how far what the pet stands on may be from its feet

struct Body {
    double x = 0;
    double y = 0;
    double vx = 0;
    double vy = 0;
};

// What one tick in the air ran into, if anything: where it is now standing and how hard it hit.
struct Hit {
    Support what;
    double impact = 0;
};

// Gravity, drag, the walls and the ceiling for one tick, then the landing search: the highest
// platform crossed whose ends hold the centre line, else the ground under it. The walls are the
// outer edges of the layout; the ceiling and the ground are those of the monitors above and
// below the centre line. On a hit the body is put on what it hit; its velocity is left for the
// caller to settle or bounce. The body is a crab of `size`, its top-left corner at (x, y).
std::optional<Hit> air_step(Body& body, const std::vector<Platform>& platforms, const ScreenLayout& screens,
                            CrabSize size);

// The bounce after a landing faster than BOUNCE_THRESHOLD.
void bounce(Body& body);

// Whether the feet of a pet whose bottom is at `bottom` are on `support`: within the tolerance
// of the window top it landed on, or of the ground line (`ground`) or below it. Nothing carries
// no one.
bool stands_on(const Support& support, double bottom, int ground);

// Whether some platform still carries a pet standing on `stood_on` with its centre line at cx.
bool support_holds(const Platform& stood_on, double cx, const std::vector<Platform>& platforms);

// One glide step toward (tx, ty); returns true on arrival (the body is then exactly there).
bool glide_step(Body& body, double tx, double ty);

// The throw velocity from the oldest and newest drag samples (t, x, y), clamped to +-40.
struct Sample {
    double t = 0;
    double x = 0;
    double y = 0;
};
struct Velocity {
    double vx = 0;
    double vy = 0;
};
Velocity throw_velocity(const Sample& oldest, const Sample& newest);

// How far back from the release a drag's samples count for a throw, in seconds.
inline constexpr double THROW_WINDOW = 0.1;

// The throw velocity of a drag let go at `released_at`, from the oldest and newest of its samples
// taken within THROW_WINDOW before the release; nothing when fewer than two were. A pointer held
// still sends no motion, so a drag that paused before its release is not thrown.
std::optional<Velocity> release_velocity(const std::deque<Sample>& trail, double released_at);
