#include "behaviours/critters.h"

#include <algorithm>

#include "app/guard.h"
#include "app/picture_window.h"

const std::vector<std::pair<std::string, std::string>> ARGUMENTS = {
    {"Your human's variable names are terrible.", "YOUR shell is terrible. He's learning!"},
    {"He alt-tabbed 14 times in an hour.", "Focus is a journey, Shelly. Be nice."},
    {"I say we both nap on his taskbar.", "Tempting... no!! We have standards. Sort of."},
    {"Did he drink water today?", "...intervention time?"},
};

void Critters::summon_friend()
{
    if (friend_)
        return;
    friend_ = std::make_unique<Critter>(pet_, 3, FRIEND_COLORS, 2);
    friend_->say("Shelly has entered the screen. Hello.");
    next_argument = pet_.now() + 30;
}

void Critters::dismiss_friend()
{
    friend_.reset();
}

void Critters::_start_intervention()
{
    if (intervening || !babies.empty())
        return;
    intervening = true;
    pet_.publish_event("intervene");
    const Monitor& on = pet_.monitor();
    pet_.glide(on.middle_x() - pet_.size.width() / 2, on.middle_y() - 60, [this] { pet_.state = PetState::intervene; });
    pet_.say("INTERVENTION!! 20+ minutes of YouTube. Releasing the babies until you get back to work.");
    for (int i = 0; i < MAX_BABIES; ++i)
        babies.push_back(std::make_unique<Critter>(pet_, 2, COLORS, 6));
}

void Critters::_end_intervention()
{
    if (!intervening && babies.empty())
        return;
    intervening = false;
    babies.clear();
    youtube_secs = std::max(0, YOUTUBE_LIMIT - 600);
    if (pet_.state == PetState::intervene)
        pet_.state = PetState::idle;
    pet_.wave("Good choice. Scuttle away, kids. I'm proud of you. (Both.)");
    pet_._landed();
}

void Critters::on_tick(double now)
{
    for (auto& baby : babies)
        baby->step();
    if (!friend_)
        return;
    friend_->step();
    if (!(now > next_argument))
        return;
    next_argument = now + pet_.world.rng.uniform(120, 240);
    const auto& [line, answer] = pet_.world.rng.choice(ARGUMENTS);
    friend_->say(line, 5.0);
    guarded_once(pet_.root, 1800, "friend", [this, reply = answer] { pet_.say(reply); });
}

void Critters::dismiss_all()
{
    dismiss_friend();
    babies.clear();
}
