#pragma once

#include "platform/desktop.h"

// What the pet stands on: the ground, a window top (a copy of the Platform as it was when the
// pet landed or climbed), or nothing while it is in the air. Compared by value.
struct Support {
    enum class Kind { nothing, ground, platform };
    Kind kind = Kind::ground;
    Platform plat{};

    static Support none() { return {Kind::nothing, {}}; }
    static Support ground() { return {Kind::ground, {}}; }
    static Support on(const Platform& p) { return {Kind::platform, p}; }

    bool is_nothing() const { return kind == Kind::nothing; }
    bool is_ground() const { return kind == Kind::ground; }
    bool is_platform() const { return kind == Kind::platform; }
    bool operator==(const Support&) const = default;
};
