#include "app/pet.h"

#include <algorithm>
#include <cstdio>

#include "app/desktop_layout.h"
#include "app/picture_window.h"
#include "core/error_log.h"
#include "core/saved_state.h"

Pet::Pet(PetWorld pet_world) : world(std::move(pet_world))
{
    st = load_state(world.state_file);
    const SavedSize saved = saved_size(st);
    if (!saved.problem.empty())
        log_err("state", saved.problem);
    size = saved.size;
    root = new PictureWindow(nullptr, size.width(), size.height());
    screens = desktop_layout(*world.desktop);

    opt_sounds = state_flag(st, "sounds", true);
    opt_gravity = state_flag(st, "gravity", true);
    const Monitor& primary = screens.primary();
    x = primary.left + primary.width / 2;
    y = size.top_for(primary.ground());
    next_wander = now() + world.rng.uniform(2, 5);

    place();
    draw(IDLE);
}

Pet::~Pet()
{
    delete root; // closes every window it owns
}

void Pet::fit_screens(ScreenLayout layout)
{
    screens = std::move(layout);
    plat_checked = 0.0; // the windows may have moved with the screen
    keep_inside();
}

void Pet::keep_inside()
{
    const Corners in = monitor().corners_for(size.width(), size.height());
    x = std::clamp<double>(x, in.left, in.right);
    y = support.is_ground() ? in.bottom : std::clamp<double>(y, in.top, in.bottom);
    if (target_x) {
        const auto [left, right] = screens.stretch(size.centre_x(x), y, y + size.height());
        target_x = std::clamp(*target_x, static_cast<double>(left), std::max<double>(left, right - size.width()));
    }
    if (glide_target) {
        const auto [tx, ty] = *glide_target;
        const Corners to =
            screens.at(size.centre_x(tx), ty + size.height() / 2.0).corners_for(size.width(), size.height());
        glide_target = std::pair{std::clamp<double>(tx, to.left, to.right), std::clamp<double>(ty, to.top, to.bottom)};
    }
    place();
    move_bubble();
}

void Pet::fullscreen_changed(std::optional<ScreenRect> front)
{
    fullscreen.update(root, front, static_cast<int>(x) + size.width() / 2, static_cast<int>(y) + size.height() / 2);
}

void Pet::save_state(bool in_bubble)
{
    const std::string why = ::save_state(st, opt_sounds, brain_settled ? std::optional(opt_brain) : std::nullopt,
                                         opt_gravity, world.state_file);
    if (why.empty())
        return;
    // Told once, not at every save: the log may be out of reach for the same reason.
    const std::string where = world.state_file.string();
    std::fprintf(stderr, "pinchlet: settings cannot be saved to %s: %s\n", where.c_str(), why.c_str());
    std::fflush(stderr);
    if (in_bubble)
        say("I can't save my settings: " + why + ". I'll try again at the next change. 💾");
}

void Pet::beep(int freq, int dur)
{
    if (opt_sounds && !fullscreen.away())
        world.beeper.beep(freq, dur);
}

long long Pet::commits() const
{
    return state_int(st, "commits", 0);
}

const Palette& Pet::palette() const
{
    return sulking ? SULK_COLORS : COLORS;
}

void Pet::draw(const SpriteGrid& grid)
{
    const bool crowned = commits() >= CROWN_AT;
    const DrawKey key{&grid, sulking, crowned};
    if (last_drawn == key)
        return;
    last_drawn = key;
    SpriteGrid rows = crowned ? CROWN : SpriteGrid(CROWN_ROWS, std::string(GRID_W, '.'));
    rows.insert(rows.end(), grid.begin(), grid.end());
    root->show_cells(rows, palette(), size.cell());
}

void Pet::place()
{
    fullscreen.move(root, static_cast<int>(x), static_cast<int>(y));
    fullscreen.follow(root, static_cast<int>(x) + size.width() / 2, static_cast<int>(y) + size.height() / 2);
}
