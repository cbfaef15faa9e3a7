#include "behaviours/nags.h"

#include "ai/brain.h"
#include "ai/prompts.h"
#include "core/lines.h"

Nags::Nags(Pet& pet, Brain& brain, std::string user_name)
    : next_nag(pet.now() + pet.world.rng.uniform(45, 90)), pet_(pet), brain_(brain), user_name_(std::move(user_name))
{
}

void Nags::on_tick(double now)
{
    if (!(now > next_nag))
        return;
    next_nag = now + pet_.world.rng.uniform(60, 150);
    if (!is_idle_or_walking(pet_.state) || pet_.sulking)
        return;
    if (pet_.opt_brain && pet_.world.rng.random() < 0.5)
        brain_.brain_now(NAG_INSTRUCTION);
    else
        pet_.wave(with_name(pet_.world.rng.choice(NAGS), user_name_));
}
