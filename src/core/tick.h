#pragma once

// The pet's heartbeat: one tick every TICK_MS; velocities are pixels per tick.
inline constexpr int TICK_MS = 40;
inline constexpr double TICK_S = TICK_MS / 1000.0;
