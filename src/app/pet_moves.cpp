// The moves that any behaviour may start; motion itself (walking, falling, gliding) is stepped
// by the motion objects.
#include "app/pet.h"

void Pet::fall(double fvx, double fvy)
{
    state = PetState::air;
    support = Support::none();
    vx = fvx;
    vy = fvy;
    thrown = false;
}

void Pet::glide(double tx, double ty, std::function<void()> then)
{
    state = PetState::gliding;
    glide_target = std::pair{tx, ty};
    glide_then = std::move(then);
}

void Pet::_landed()
{
    state = PetState::idle;
    next_wander = now() + world.rng.uniform(4, 12);
}

void Pet::_climbed(const Platform& plat)
{
    support = Support::on(plat);
    _landed();
}

const std::vector<Platform>& Pet::platforms(bool force)
{
    const double t = now();
    if (force || t - plat_checked > PLATFORM_CACHE_AGE) {
        plat_checked = t;
        plat_cache = world.desktop->window_platforms();
    }
    return plat_cache;
}
