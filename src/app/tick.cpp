#include "app/pinchlet.h"

#include "ai/brain.h"
#include "ai/prompts.h"
#include "app/bubble.h"
#include "core/lines.h"
#include "platform/idle_cache.h"

// One tick, in a fixed order that every behaviour plugs into:
//  1 animation counter   2 happiness   3 event queue   4-5 leftover windows of ended states
//  6 the state's work    7 window-top support          8 nag   9-10 AI remark and work tip
//  11 pomodoro   12 football   13 crabs   14 confetti   15 bubble expiry
void Pinchlet::_tick()
{
    const double now = svc.clock.now();

    if (++anim_count % 5 == 0)
        frame_flip = !frame_flip;

    if (now - last_decay > 60) {
        last_decay = now;
        happiness = std::max(0, happiness - 1);
        if (happiness < 30 && !sulking && is_idle_or_walking(state))
            start_sulking();
    }

    handle_queue();

    const std::string st_now = state;
    if (st_now == "waving") {
        draw(frame_flip ? WAVE1 : WAVE2);
        if (now > state_until)
            _landed();
    } else if (st_now == "dazed") {
        draw(DAZED);
        if (now > state_until)
            _landed();
    } else if (st_now == "gliding") {
        glide_tick();
    } else if (st_now == "air") {
        air_tick();
    } else if (st_now == "walking") {
        walk_tick();
    } else {
        draw(IDLE);
        if (st_now == "idle" && now > next_wander && !sulking)
            start_wander();
    }

    check_support();
    nag_timer(now);
    brain_->on_tick(now, opt_brain, is_idle_or_walking(state), [this] { return idle_cache_->idle_seconds_cached(); });

    if (bubble && now > bubble_until)
        close_bubble();
}

void Pinchlet::start_sulking()
{
    sulking = true;
    last_drawn.reset();
    glide(6, sh - SPRITE_H, [this] { _landed(); });
    say("... fine. I'll just be over here. Alone. *sulks*");
}

void Pinchlet::nag_timer(double now)
{
    if (!(now > next_nag))
        return;
    next_nag = now + svc.rng.uniform(60, 150);
    if (!is_idle_or_walking(state) || sulking)
        return;
    if (opt_brain && svc.rng.random() < 0.5)
        brain_->brain_now(NAG_INSTRUCTION);
    else
        wave(with_name(svc.rng.choice(NAGS), svc.ai.user_name));
}
