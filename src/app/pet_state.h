#pragma once

#include <string_view>

// The twelve states of the pet. Their text names are what the companion file and the log carry.
enum class PetState {
    idle,
    walking,
    air,
    gliding,
    waving,
    dazed,
    sleeping,
    napping,
    stealing,
    playing,
    resting,
    intervene,
};

std::string_view state_name(PetState state);

// Behaviours that must not interrupt the pet start only in these two states.
bool is_idle_or_walking(PetState state);
