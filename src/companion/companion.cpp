#include "companion/companion.h"

#include "core/regular_file.h"

void Companion::_couple_poll()
{
    // The companion's times are calendar times, shared with the other program through the files.
    const double now = pet_.wall_time();
    // A failed write is tried again at the next poll.
    me_.write(exchange.written(now, pet_.x, pet_.y, state_name(pet_.state)));

    // Anything but a regular file within the bound reads as no file: a FIFO is never waited on.
    FileRead her = read_regular_file(her_, COUPLE_MAX_BYTES);
    const Heard heard = exchange.hear(her.ok() ? std::optional(std::move(her.bytes)) : std::nullopt, now);
    const PetState s = pet_.state;
    switch (heard.what) {
    case Heard::What::nothing:
        break;
    case Heard::What::missed:
        if (is_idle_or_walking(s) || s == PetState::waving)
            pet_.say(COUPLE_MISSED_LINE);
        break;
    case Heard::What::line:
        if (s == PetState::sleeping || s == PetState::napping || s == PetState::intervene)
            break;
        if (is_idle_or_walking(s) || s == PetState::waving)
            pet_.wave(heard.text);
        else
            pet_.say(heard.text);
        break;
    }
}
