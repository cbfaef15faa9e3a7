#include "behaviours/football.h"

#include <cmath>

#include "app/picture_window.h"
#include "core/lines.h"
#include "motion/physics.h"

namespace {

const std::vector<std::string> FOOTBALL_LINES = {
    "FOOTBALL!! ⚽ Bet you can't tackle me, {name}.",
    "Ten tiny legs, one ball. Watch this bicycle kick!",
    "GOOOAL— wait, where are the goalposts??",
    "Gollazo who? It's ME-llazo. 🦀⚽",
    "Cardio break! Even crabs skip leg day too much, {name}.",
};

Palette ball_palette()
{
    Palette p = BALL_COLORS;
    p['r'] = BALL_RIM;
    return p;
}

} // namespace

Football::Football(Pet& pet, std::string user_name)
    : next_football(pet.now() + FOOTBALL_INTERVAL), pet_(pet), user_name_(std::move(user_name))
{
}

Football::~Football()
{
    _ball_hide();
}

void Football::on_tick(double now)
{
    if (now > next_football && !pet_.sulking && is_idle_or_walking(pet_.state)) {
        next_football = now + FOOTBALL_INTERVAL;
        play_football();
    }
}

void Football::play_football()
{
    if (pet_.state == PetState::napping)
        return;
    Rng& rng = pet_.world.rng;
    pet_.close_bubble();
    pet_.target_x.reset();
    pet_.support = Support::ground();
    const Monitor& on = pet_.monitor();
    pet_.y = pet_.size.top_for(on.ground());
    pet_.state = PetState::playing;
    play_until = pet_.now() + rng.uniform(8, 13);
    next_kick = 0.0;
    const int side = rng.random() < 0.5 ? -1 : 1;
    // BALL_GAP beside the crab's side, whatever its size.
    const double beside = pet_.size.centre_x(pet_.x) + side * (pet_.size.width() / 2.0 + BALL_GAP);
    b.x = std::max<double>(on.left, std::min<double>(on.right() - BALL_PX, beside));
    b.y = on.ground() - BALL_PX;
    b.vx = -side * rng.uniform(4, 8);
    b.vy = -7.0;
    ball_frame = -1;
    _ball_show();
    pet_.say(with_name(rng.choice(FOOTBALL_LINES), user_name_));
}

void Football::_ball_show()
{
    if (!ball) {
        ball = new PictureWindow(pet_.root, BALL_PX, BALL_PX);
        ball_frame = -1;
    }
}

void Football::_ball_hide()
{
    delete ball.data();
    ball = nullptr;
}

void Football::hide_if_over()
{
    if (ball && pet_.state != PetState::playing)
        _ball_hide();
}

void Football::_ball_draw(int frame_i)
{
    if (frame_i == ball_frame || !ball)
        return;
    ball_frame = frame_i;
    static const Palette palette = ball_palette();
    ball->show_cells(ball_pixels(*FOOTBALL_FRAMES.at(static_cast<std::size_t>(frame_i))), palette, 1);
}

void Football::_football_tick(double now)
{
    _ball_show();
    // On the pet's monitor, which it keeps to while it plays.
    const Monitor& on = pet_.monitor();
    ball_step(b, on);
    const CrabSize& size = pet_.size;
    pet_.y = size.top_for(on.ground());
    const double crab_cx = size.centre_x(pet_.x);
    const double ball_cx = b.x + BALL_PX / 2.0;
    if (crab_cx < ball_cx - 8)
        pet_.x = std::min<double>(on.right() - size.width(), pet_.x + WALK_SPEED);
    else if (crab_cx > ball_cx + 8)
        pet_.x = std::max<double>(on.left, pet_.x - WALK_SPEED);
    pet_.place();
    pet_.move_bubble();
    pet_.draw(pet_.frame_flip ? WALK1 : WALK2);
    // Once the time is up the pet stops kicking, so that the ball comes to rest and the game ends.
    if (std::abs(ball_cx - crab_cx) < size.width() * 0.55 && b.y > on.ground() - size.height() && now > next_kick
        && !(now > play_until)) {
        Rng& rng = pet_.world.rng;
        next_kick = now + 0.4;
        const int direction = ball_cx >= crab_cx ? 1 : -1;
        b.vx = direction * rng.uniform(9, 15);
        b.vy = -rng.uniform(7, 12);
        pet_.beep(720, 22);
        if (rng.random() < 0.25)
            pet_.say(with_name(rng.choice(FOOTBALL_LINES), user_name_));
    }
    _ball_draw(b.vx >= 0 ? 0 : 1);
    pet_.fullscreen.move(ball, static_cast<int>(b.x), static_cast<int>(b.y));
    ball->show();
    if (now > play_until && ball_resting(b, on.ground()))
        _end_football();
}

void Football::_end_football()
{
    _ball_hide();
    pet_.wave(with_name("Good game, {name}!! *pants in crab* ⚽", user_name_));
}
