#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/compositor_windows.h"

// A window list as a compositor script sends it: a JSON array, bottom to top, of
// [title, x, y, width, height, minimised, fullscreen, focused]. Nothing when the text is not
// such an array; an entry of another form, or with a rectangle far off any screen, is left out,
// and so is every entry past MAX_WINDOW_LIST_ENTRIES.
std::optional<std::vector<CompositorWindow>> parse_window_list_json(std::string_view text);

inline constexpr std::size_t MAX_WINDOW_LIST_ENTRIES = 4096;

// A coordinate (or, with `size`, a width or height) in a compositor's JSON: a number near the
// screens, truncated toward zero; nothing for anything else, or for a negative size.
std::optional<int> window_list_coordinate(const nlohmann::json& value, bool size);
