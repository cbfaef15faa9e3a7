#include "pinchlet/pinchlet.h"

#include "app/bubble.h"

// One tick, in a fixed order that every behaviour plugs into:
//  1 animation counter   2 happiness   3 event queue   4-5 leftover windows of ended states
//  6 the state's work    7 window-top support          8 nag   9-10 AI remark and work tip
//  11 pomodoro   12 football   13 crabs   14 confetti   15 bubble expiry
void Pinchlet::_tick()
{
    const double now = pet.now();

    if (++pet.anim_count % 5 == 0)
        pet.frame_flip = !pet.frame_flip;

    mood.on_tick(now);
    handle_queue();
    football.hide_if_over();
    nap.hide_if_over();

    pointer.check_button(); // a release that never reached the pet ends its hold all the same
    // While the primary button holds the pet only the drag moves it; while a fullscreen window
    // has the screen nothing moves it.
    const bool away = pet.fullscreen.away();
    const bool held = pointer.holding() || away;
    switch (pet.state) {
    case PetState::waving:
        pet.draw(pet.frame_flip ? WAVE1 : WAVE2);
        if (!held)
            motion.fall_meanwhile();
        if (now > pet.state_until)
            pet._landed();
        break;
    case PetState::dazed:
        pet.draw(DAZED);
        if (now > pet.state_until)
            pet._landed();
        break;
    case PetState::gliding:
        if (!held)
            motion.glide_tick();
        break;
    case PetState::air:
        if (!held)
            motion.air_tick();
        break;
    case PetState::walking:
        if (!held)
            motion.walk_tick();
        break;
    case PetState::idle:
        pet.draw(IDLE);
        if (now > pet.next_wander && !pet.sulking && !held)
            motion.start_wander();
        break;
    case PetState::sleeping:
        watcher.sleeping_tick(now);
        if (!held)
            motion.fall_meanwhile();
        break;
    case PetState::stealing:
        if (!away)
            watcher.stealing_tick(now);
        break;
    case PetState::intervene:
        pet.draw(IDLE); // stands still while the babies roam
        break;
    case PetState::napping:
        nap.napping_tick(now);
        break;
    case PetState::playing:
        if (!away)
            football._football_tick(now);
        break;
    case PetState::resting:
        pet.draw(IDLE);
        break;
    }

    if (!held)
        motion.check_support();
    nags.on_tick(now);
    brain.on_tick(now, pet.opt_brain, is_idle_or_walking(pet.state),
                  [this] { return idle_cache.idle_seconds_cached(); });
    pomodoro.on_tick(now);
    football.on_tick(now);
    critters.on_tick(now);
    commit_tracker.on_tick(now); // the confetti

    if (pet.bubble && now > pet.bubble_until)
        pet.close_bubble();
}
