#include "behaviours/mood.h"

#include <algorithm>

void Mood::on_tick(double now)
{
    if (!(now > next_drop()))
        return;
    last_decay = now;
    pet_.happiness = std::max(0, pet_.happiness - 1);
    if (pet_.happiness < 30 && !pet_.sulking && is_idle_or_walking(pet_.state))
        start_sulking();
}

void Mood::start_sulking()
{
    pet_.sulking = true;
    pet_.last_drawn.reset();
    const Monitor& on = pet_.monitor();
    pet_.glide(on.left + 6, pet_.size.top_for(on.ground()), [&pet = pet_] { pet._landed(); });
    pet_.say("... fine. I'll just be over here. Alone. *sulks*");
}
