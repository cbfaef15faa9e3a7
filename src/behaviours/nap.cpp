#include "behaviours/nap.h"

#include "app/picture_window.h"
#include "core/lines.h"
#include "core/sprites.h"

namespace {
constexpr double ZZZ_STEP = 0.55;

// The Z's are drawn at the crab's cells.
QSize zzz_size(const CrabSize& crab)
{
    return {ZZZ_GRID_W * crab.cell(), ZZZ_GRID_H * crab.cell()};
}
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
    pet_.glide(on.left + 6, pet_.size.top_for(on.ground()), [this] { _tucked_in(); });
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
        zzz = new PictureWindow(pet_.root, zzz_size(pet_.size).width(), zzz_size(pet_.size).height(),
                                PictureWindow::Clicks::pass_through);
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
    // Their bottom where the crab's crown rows end.
    const CrabSize& size = pet_.size;
    if (zzz->set_picture_size(zzz_size(size).width(), zzz_size(size).height()))
        next_zzz = 0.0; // the crab changed its size: drawn again at once
    pet_.fullscreen.move(zzz, static_cast<int>(pet_.x + size.width() - 10 * size.factor()),
                         static_cast<int>(pet_.y + (CROWN_ROWS - ZZZ_GRID_H) * size.cell()));
    if (!(now > next_zzz))
        return;
    next_zzz = now + ZZZ_STEP;
    zzz_frame_i = (zzz_frame_i + 1) % 4;
    zzz->show_cells(zzz_frame_i < 3 ? ZZZ_FRAMES.at(static_cast<std::size_t>(zzz_frame_i)) : SpriteGrid{},
                    {{'z', ZZZ_COLOR}}, size.cell());
    zzz->show();
}

void Nap::napping_tick(double now)
{
    pet_.draw(SLEEP);
    _zzz_tick(now);
}
