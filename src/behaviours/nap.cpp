#include "behaviours/nap.h"

#include "app/picture_window.h"
#include "core/lines.h"
#include "core/sprites.h"

namespace {
constexpr int ZZZ_W = ZZZ_GRID_W * SCALE; // 56
constexpr int ZZZ_H = ZZZ_GRID_H * SCALE; // 48
constexpr double ZZZ_STEP = 0.55;
} // namespace

Nap::Nap(Pet& pet, std::string user_name) : pet_(pet), user_name_(std::move(user_name))
{
}

Nap::~Nap()
{
    _zzz_hide();
}

void Nap::go_sleep()
{
    pet_.close_bubble();
    pet_.sulking = false;
    pet_.target_x.reset();
    const Monitor& on = pet_.monitor();
    pet_.glide(on.left + 6, on.ground() - SPRITE_H, [this] { _tucked_in(); });
}

void Nap::_tucked_in()
{
    pet_.support = Support::ground();
    pet_.state = PetState::napping;
    next_zzz = 0.0;
    zzz_frame_i = -1;
}

void Nap::wake_up()
{
    if (pet_.state != PetState::napping)
        return;
    _zzz_hide();
    pet_.last_drawn.reset();
    pet_._landed();
    pet_.wave(with_name("*stretch* I'm up!! Did you miss me, {name}? ☀️", user_name_));
}

void Nap::_zzz_show()
{
    if (!zzz)
        zzz = new PictureWindow(pet_.root, ZZZ_W, ZZZ_H, PictureWindow::Clicks::pass_through);
}

void Nap::_zzz_hide()
{
    delete zzz.data();
    zzz = nullptr;
}

void Nap::hide_if_over()
{
    if (zzz && pet_.state != PetState::napping)
        _zzz_hide();
}

void Nap::_zzz_tick(double now)
{
    _zzz_show();
    pet_.fullscreen.move(zzz, static_cast<int>(pet_.x + SPRITE_W - 10),
                         static_cast<int>(pet_.y + CROWN_ROWS * SCALE - ZZZ_H));
    if (!(now > next_zzz))
        return;
    next_zzz = now + ZZZ_STEP;
    zzz_frame_i = (zzz_frame_i + 1) % 4;
    zzz->show_cells(zzz_frame_i < 3 ? ZZZ_FRAMES.at(static_cast<std::size_t>(zzz_frame_i)) : SpriteGrid{},
                    {{'z', ZZZ_COLOR}}, SCALE);
    zzz->show();
}

void Nap::napping_tick(double now)
{
    pet_.draw(SLEEP);
    _zzz_tick(now);
}
