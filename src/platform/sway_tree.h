#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/compositor_windows.h"

// sway's layout tree (its answer to GET_TREE, JSON) as the windows it shows, bottom to top: on
// each workspace the tiled windows, then the floating ones above them. A window's frame is its
// rectangle with its title bar (with all the tabs or stacked title bars of its container, in
// one); one that sway does not show (on another workspace, in the
// scratchpad, behind a tab) counts as minimised. The windows of the process `own_pid` (the
// pet's, through XWayland) are left out. Nothing when the text is not such a tree; nodes of
// another form, windows far off any screen and every window past MAX_WINDOW_LIST_ENTRIES are
// left out, and so is whatever lies deeper than MAX_SWAY_TREE_DEPTH.
std::optional<std::vector<CompositorWindow>> parse_sway_tree(std::string_view text, long long own_pid);

inline constexpr int MAX_SWAY_TREE_DEPTH = 64;
