#pragma once

#include <chrono>
#include <functional>

// Whether `done` comes true within `limit`, asked again every few milliseconds. The limit is a
// deadline only a fault reaches, never a pause that stands for "ready".
bool eventually(std::chrono::milliseconds limit, const std::function<bool()>& done);
