#include "app/pet.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

#include "app/picture_window.h"
#include "core/saved_state.h"

Pet::Pet(PetWorld pet_world) : world(std::move(pet_world))
{
    root = new PictureWindow(nullptr, SPRITE_W, SPRITE_H);
    const QRect screen_rect = QGuiApplication::primaryScreen()->geometry();
    sw = screen_rect.width();
    sh = screen_rect.height() - GROUND_ABOVE_BOTTOM;

    st = load_state(world.state_file);
    opt_sounds = state_flag(st, "sounds", true);
    opt_gravity = state_flag(st, "gravity", true);
    x = sw / 2;
    y = sh - SPRITE_H;
    next_wander = now() + world.rng.uniform(2, 5);

    place();
    draw(IDLE);
}

Pet::~Pet()
{
    delete root; // closes every window it owns
}

void Pet::fit_screen(int width, int height)
{
    sw = width;
    sh = height - GROUND_ABOVE_BOTTOM;
    const double right = std::max(0, sw - SPRITE_W);
    const double bottom = std::max(0, sh - SPRITE_H);
    x = std::clamp(x, 0.0, right);
    y = support.is_ground() ? bottom : std::clamp(y, 0.0, bottom);
    if (target_x)
        target_x = std::clamp(*target_x, 0.0, right);
    if (glide_target)
        glide_target =
            std::pair{std::clamp(glide_target->first, 0.0, right), std::clamp(glide_target->second, 0.0, bottom)};
    plat_checked = 0.0; // the windows may have moved with the screen
    place();
    move_bubble();
}

void Pet::fullscreen_changed(std::optional<ScreenRect> front)
{
    fullscreen.update(root, front, static_cast<int>(x) + SPRITE_W / 2, static_cast<int>(y) + SPRITE_H / 2);
}

void Pet::save_state()
{
    ::save_state(st, opt_sounds, brain_settled ? std::optional(opt_brain) : std::nullopt, opt_gravity,
                 world.state_file);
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
    root->show_cells(rows, palette(), SCALE);
}

void Pet::place()
{
    fullscreen.move(root, static_cast<int>(x), static_cast<int>(y));
    fullscreen.follow(root, static_cast<int>(x) + SPRITE_W / 2, static_cast<int>(y) + SPRITE_H / 2);
}
