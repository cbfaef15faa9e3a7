#include "behaviours/pomodoro.h"

#include "core/sprites.h"

Pomodoro::Pomodoro(Pet& pet) : pet_(pet)
{
}

void Pomodoro::toggle_pomo()
{
    if (pet_.opt_pomo) {
        pomo_phase = "work";
        pomo_end = pet_.now() + POMO_WORK;
        pet_.wave("Pomodoro ON. 25 minutes. Build. I'm timing you.");
        return;
    }
    if (pet_.state == PetState::resting)
        pet_._landed();
    pet_.say("Pomodoro off. Freedom. Use it wisely.");
}

void Pomodoro::on_tick(double now)
{
    if (!pet_.opt_pomo || !(now > pomo_end) || !(pomo_end > 0))
        return;
    if (pomo_phase == "work") {
        pomo_phase = "break";
        pomo_end = now + POMO_BREAK;
        // The pet rests on arrival only if the break is still on: switched off (or off and on
        // again) during the glide, it stands where it arrives instead.
        const Monitor& on = pet_.monitor();
        pet_.glide(on.middle_x() - pet_.size.width() / 2, on.middle_y(), [this] {
            if (pet_.opt_pomo && pomo_phase == "break")
                pet_.state = PetState::resting;
            else
                pet_._landed();
        });
        pet_.say("BREAK TIME. Step away. I'll guard the pixels. 🛑");
    } else {
        pomo_phase = "work";
        pomo_end = now + POMO_WORK;
        pet_.wave("Back to work, partner!! 25 minutes. GO.");
    }
}
