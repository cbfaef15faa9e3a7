// What the pet, as a tick left it, needs of the next tick. Anything that moves, animates or
// shows gets every tick; a pet standing still, asleep, napping or hidden gets a tick when
// something it waits for is due.
#include "pinchlet/pinchlet.h"

#include "app/bubble.h"

void Pinchlet::plan_next_tick(double now)
{
    schedule.begin(now);
    // Crabs roaming, confetti flying and the ball rolling move every tick as well.
    const bool others_move = !critters.babies.empty() || critters.friend_ || !commit_tracker.confetti.empty();
    // While a fullscreen window has the screen the pet is held where it is and nothing of it
    // shows: only its deadlines are due.
    const bool away = pet.fullscreen.away();
    // A pet asleep in the air falls at every tick until something carries it.
    const bool adrift = pet.opt_gravity && pet.support.is_nothing();
    // A napping pet's picture changes only at its next Z.
    const bool still = away || pet.state == PetState::idle || (pet.state == PetState::sleeping && !adrift)
        || pet.state == PetState::napping;
    if (!still || (pet.bubble && !away) || pointer.holding() || !pet.q->empty() || others_move) {
        schedule.every_tick();
        return;
    }
    if (away) {
        if (pet.state == PetState::waving || pet.state == PetState::dazed)
            schedule.after(pet.state_until);
        if (pet.bubble)
            schedule.after(pet.bubble_until);
    }
    if (pet.state == PetState::sleeping) {
        schedule.after(watcher.next_zzz);
        // It wakes when the user is back: their idle time is measured once a second.
        schedule.after(now + 1.0);
    }
    if (pet.state == PetState::napping)
        schedule.after(nap.next_zzz);
    // Only an idle pet sets off, and not while it is held off the screen: the window leaving
    // wakes it.
    if (pet.state == PetState::idle && !pet.sulking && !away)
        schedule.after(pet.next_wander);
    schedule.after(mood.next_drop());
    schedule.after(nags.next_nag);
    schedule.after(football.next_football);
    if (pomodoro.pomo_end > 0)
        schedule.after(pomodoro.pomo_end);
    if (pet.opt_brain) {
        schedule.after(brain.next_brain);
        // A tip that is due waits for the user to come back: their idle time is measured once a
        // second.
        schedule.after(now > brain.next_help ? now + 1.0 : brain.next_help);
    }
    // A window top is looked at again when the cached list of them is old, unless the desktop
    // tells when its windows change, moves included: the change wakes the pet then.
    if (pet.opt_gravity && pet.support.is_platform() && !moves_told_)
        schedule.after(pet.plat_checked + PLATFORM_CACHE_AGE);
}
