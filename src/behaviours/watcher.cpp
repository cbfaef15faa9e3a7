#include "behaviours/watcher.h"

#include <algorithm>
#include <ctime>

#include "behaviours/critters.h"
#include "behaviours/watch_rules.h"
#include "core/lines.h"
#include "core/local_time.h"

namespace {

std::string bracket_at(double wall_time)
{
    return hour_bracket(local_tm(static_cast<std::time_t>(wall_time)).tm_hour);
}

// The states in which the pet is neither put to sleep nor sent to steal.
bool busy(PetState s)
{
    return s == PetState::sleeping || s == PetState::napping || s == PetState::intervene || s == PetState::resting
        || s == PetState::stealing || s == PetState::playing;
}

} // namespace

Watcher::Watcher(Pet& pet, Critters& critters, IdleCache& idle_cache, PointerPos pointer_pos_at, std::string user_name)
    : logoff_next(pet.now() + LOGOFF_AFTER), bracket(bracket_at(pet.wall_time())),
      pointer_pos(std::move(pointer_pos_at)), pet_(pet), critters_(critters), idle_cache_(idle_cache),
      user_name_(std::move(user_name))
{
}

void Watcher::_watch()
{
    const double now = pet_.now();
    const double idle = pet_.world.desktop->idle_seconds();
    const std::string title = lower_ascii(pet_.world.desktop->foreground_title());
    if (idle < 5)
        stole_this_idle = false;
    sleep_or_steal(now, idle);
    logoff_reminder(now, idle);
    greet_new_bracket();
    count_youtube(title);
    comment_on(now, title);
}

void Watcher::sleep_or_steal(double now, double idle)
{
    if (busy(pet_.state))
        return;
    if (idle > 600) {
        pet_.state = PetState::sleeping;
        pet_.close_bubble();
        next_zzz = now + 5;
    } else if (idle > 120 && idle < 600 && !stole_this_idle && pet_.world.desktop->moves_pointer()
               && pet_.world.rng.random() < 0.5) {
        stole_this_idle = true;
        const auto [px, py] = pointer_pos();
        // To the pointer, on whichever monitor it is.
        const Monitor& there = pet_.screens.at(px, py);
        const CrabSize& size = pet_.size;
        const double tx = std::max(there.left, std::min(there.right() - size.width(), px - size.width() / 2));
        const double ty = std::max(there.top, std::min(there.ground() - size.height(), py - 10));
        pet_.glide(tx, ty, [this] { _start_steal(); });
    }
}

void Watcher::logoff_reminder(double now, double idle)
{
    if (idle > 300) {
        logoff_warns = 0;
        logoff_next = now + LOGOFF_AFTER;
    } else if (now >= logoff_next) {
        if (!is_idle_or_walking(pet_.state)) {
            logoff_next = now + 20;
            return;
        }
        pet_.wave(with_name(pet_.world.rng.choice(LOGOFF_LINES), user_name_));
        if (++logoff_warns >= LOGOFF_BURST) {
            logoff_warns = 0;
            logoff_next = now + LOGOFF_AFTER;
        } else {
            logoff_next = now + LOGOFF_GAP;
        }
    }
}

void Watcher::greet_new_bracket()
{
    const std::string b = bracket_at(pet_.wall_time());
    if (b == bracket)
        return;
    bracket = b;
    if (pet_.state != PetState::sleeping && pet_.state != PetState::napping)
        pet_.wave(with_name(GREETINGS.at(b), user_name_));
}

void Watcher::count_youtube(const std::string& title)
{
    if (title.find("youtube") != std::string::npos) {
        critters_.youtube_secs += 15;
        if (critters_.youtube_secs > YOUTUBE_LIMIT && !critters_.intervening)
            critters_._start_intervention();
    } else if (critters_.intervening) {
        critters_._end_intervention();
    }
}

void Watcher::comment_on(double now, const std::string& title)
{
    if (title.empty() || !is_idle_or_walking(pet_.state))
        return;
    const auto rule = matching_rule(title);
    if (!rule)
        return;
    const auto last = watch_last.find(*rule);
    if (!(now - (last == watch_last.end() ? 0.0 : last->second) > WATCH_COOLDOWN))
        return;
    watch_last[*rule] = now;
    pet_.wave(pet_.world.rng.choice(WATCH_RULES[*rule].lines));
}

void Watcher::_start_steal()
{
    pet_.state = PetState::stealing;
    carried_to_.reset();
    pet_.state_until = pet_.now() + 1.4;
    pet_.vx = pet_.world.rng.random() < 0.5 ? 5 : -5;
    pet_.vy = pet_.world.rng.uniform(-3, 3);
    pet_.say("psst... is this yours? It's mine now.");
}

void Watcher::stealing_tick(double now)
{
    // The user taking the pointer back ends the theft at once. The idle time cannot tell: moving
    // the pointer counts as input on X11. The pointer can: it is neither where the pet put it
    // nor where it was at the last tick (where the pet cannot move it).
    const std::pair<int, int> at = pointer_pos();
    const bool taken_back = carried_to_ && at != *carried_to_ && at != last_seen_;
    last_seen_ = at;
    if (!taken_back) {
        const Monitor& on = pet_.monitor();
        pet_.x = std::clamp<double>(pet_.x + pet_.vx, on.left, on.right() - pet_.size.width());
        pet_.y = std::clamp<double>(pet_.y + pet_.vy, on.top, on.ground() - pet_.size.height());
        const double cx = pet_.x + pet_.size.width() / 2, cy = pet_.y + 8;
        pet_.world.desktop->set_cursor_pos(cx, cy);
        carried_to_ = std::pair{static_cast<int>(cx), static_cast<int>(cy)};
        pet_.place();
        pet_.draw(pet_.frame_flip ? WALK1 : WALK2);
    }
    if (taken_back || now > pet_.state_until)
        pet_.wave("Hehe. MINE. Come get it. 🦀");
}

void Watcher::sleeping_tick(double now)
{
    pet_.draw(SLEEP);
    if (idle_cache_.idle_seconds_cached() < 5) {
        pet_.wave(with_name("Oh!! {name}, you're back!! I kept watch. Nothing happened. (I ate a pixel.)", user_name_));
    } else if (now > next_zzz) {
        next_zzz = now + 25;
        pet_.say("Z z z ...");
    }
}
