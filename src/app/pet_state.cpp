#include "app/pet_state.h"

std::string_view state_name(PetState state)
{
    switch (state) {
    case PetState::idle:
        return "idle";
    case PetState::walking:
        return "walking";
    case PetState::air:
        return "air";
    case PetState::gliding:
        return "gliding";
    case PetState::waving:
        return "waving";
    case PetState::dazed:
        return "dazed";
    case PetState::sleeping:
        return "sleeping";
    case PetState::napping:
        return "napping";
    case PetState::stealing:
        return "stealing";
    case PetState::playing:
        return "playing";
    case PetState::resting:
        return "resting";
    case PetState::intervene:
        return "intervene";
    }
    return "idle";
}

bool is_idle_or_walking(PetState state)
{
    return state == PetState::idle || state == PetState::walking;
}
