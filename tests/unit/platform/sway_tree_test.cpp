// sway's layout tree, as its IPC socket answers GET_TREE, read as the windows it shows.
#include <gtest/gtest.h>

#include <string>

#include "platform/sway_tree.h"
#include "platform/window_list_json.h"

namespace {

constexpr long long PET_PID = 4242;

// The shape of sway 1.7's answer, cut down to the members that matter: a scratchpad window on the
// hidden output, a split container with a tiled X11 window and one of the pet's dialogs, a window
// on another workspace, and a floating native window above them.
const char* const TREE = R"({
  "id": 1, "type": "root", "name": "root", "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080},
  "nodes": [
    {"type": "output", "name": "__i3", "nodes": [
      {"type": "workspace", "name": "__i3_scratch", "nodes": [], "floating_nodes": [
        {"type": "floating_con", "name": "Stashed", "pid": 10, "visible": false, "focused": false,
         "fullscreen_mode": 0, "rect": {"x": 100, "y": 125, "width": 604, "height": 402},
         "deco_rect": {"x": 100, "y": 100, "width": 604, "height": 25}}]}]},
    {"type": "output", "name": "HEADLESS-1", "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080}, "nodes": [
      {"type": "workspace", "name": "1", "pid": null, "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080},
       "nodes": [
        {"type": "con", "name": null, "layout": "splith", "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080},
         "nodes": [
          {"type": "con", "name": "An xterm", "pid": 11, "visible": true, "focused": true, "fullscreen_mode": 0,
           "rect": {"x": 0, "y": 25, "width": 960, "height": 1055},
           "deco_rect": {"x": 0, "y": 0, "width": 960, "height": 25}, "shell": "xwayland"},
          {"type": "con", "name": "Your key", "pid": 4242, "visible": true, "focused": false,
           "fullscreen_mode": 0, "rect": {"x": 960, "y": 300, "width": 960, "height": 780},
           "deco_rect": {"x": 960, "y": 0, "width": 960, "height": 0}}]}],
       "floating_nodes": [
        {"type": "floating_con", "name": null, "pid": 12, "visible": true, "focused": false,
         "fullscreen_mode": 0, "border": "none", "rect": {"x": 600, "y": 500, "width": 600, "height": 400},
         "deco_rect": {"x": 0, "y": 0, "width": 0, "height": 0}, "shell": "xdg_shell"}]},
      {"type": "workspace", "name": "2", "nodes": [
        {"type": "con", "name": "Video", "pid": 13, "visible": false, "focused": false, "fullscreen_mode": 1,
         "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080},
         "deco_rect": {"x": 0, "y": 0, "width": 0, "height": 0}}], "floating_nodes": []}]}]
})";

} // namespace

TEST(SwayTree, TheWindowsWithTheirTitleBarsBottomToTopWithoutThePetsOwn)
{
    const auto windows = parse_sway_tree(TREE, PET_PID);
    ASSERT_TRUE(windows);
    EXPECT_EQ(*windows,
              (std::vector<CompositorWindow>{
                  {"Stashed", {100, 100, 604, 427}, true, false, false},
                  {"An xterm", {0, 0, 960, 1080}, false, false, true},
                  {"", {600, 500, 600, 400}, false, false, false},
                  {"Video", {0, 0, 1920, 1080}, true, true, false},
              }));
    // The same tree from another process: the dialog is one of its windows.
    EXPECT_EQ(parse_sway_tree(TREE, 1)->size(), 5u);
}

TEST(SwayTree, NodesOfAnotherFormAreLeftOutAndTextOfAnotherKindIsNoTree)
{
    const auto windows = parse_sway_tree(R"({"type": "root", "nodes": [
        {"pid": 1, "name": "No rectangle"},
        {"pid": 2, "name": "Text for a number", "rect": {"x": "0", "y": 0, "width": 300, "height": 200}},
        {"pid": 3, "name": "Far off", "rect": {"x": 1e300, "y": 0, "width": 300, "height": 200}},
        {"pid": 4, "name": "Negative size", "rect": {"x": 0, "y": 0, "width": -300, "height": 200}},
        {"pid": "5", "name": "A process id in text", "nodes": [
            {"pid": 6, "name": 7, "rect": {"x": 1, "y": 2, "width": 300, "height": 200}, "focused": "yes",
             "visible": 1, "fullscreen_mode": true}]},
        "not a node", 8, null,
        {"pid": 9, "name": "Ünïcode ✓", "rect": {"x": -50.7, "y": 20.2, "width": 300, "height": 200},
         "deco_rect": {"x": 0, "y": 0, "width": 300, "height": "tall"}}
    ]})",
                                         PET_PID);
    ASSERT_TRUE(windows);
    EXPECT_EQ(*windows,
              (std::vector<CompositorWindow>{
                  {"", {1, 2, 300, 200}, false, false, false},
                  {"Ünïcode ✓", {-50, 20, 300, 200}, false, false, false},
              }));
    for (const char* text : {"", "[]", "{}", "\"{}\"", "{\"nodes\": [", "null", "{\"nodes\": []"})
        EXPECT_EQ(parse_sway_tree(text, PET_PID), std::nullopt) << text;
    EXPECT_EQ(parse_sway_tree(R"({"nodes": []})", PET_PID), std::vector<CompositorWindow>{});
}

TEST(SwayTree, ATreeIsReadToItsMostWindowsAndItsDeepestNodes)
{
    const std::string view = R"({"pid": 1, "name": "w", "rect": {"x": 0, "y": 100, "width": 300, "height": 200}})";
    std::string wide = R"({"nodes": [)";
    for (std::size_t i = 0; i < MAX_WINDOW_LIST_ENTRIES + 10; ++i)
        wide += (i ? "," : "") + view;
    wide += "]}";
    EXPECT_EQ(parse_sway_tree(wide, PET_PID)->size(), MAX_WINDOW_LIST_ENTRIES);

    // A window under as many containers as are read, and one a level deeper.
    const auto nested = [&](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += R"({"nodes": [)";
        text += view;
        for (int i = 0; i < levels; ++i)
            text += "]}";
        return text;
    };
    EXPECT_EQ(parse_sway_tree(nested(MAX_SWAY_TREE_DEPTH), PET_PID)->size(), 1u);
    EXPECT_EQ(parse_sway_tree(nested(MAX_SWAY_TREE_DEPTH + 1), PET_PID)->size(), 0u);
    EXPECT_EQ(parse_sway_tree(nested(100000), PET_PID)->size(), 0u);
}

// A container of tabs, or of stacked title bars, draws them all above the window it shows: that
// window's frame reaches up to the container's top. The shapes are sway 1.7's.
TEST(SwayTree, TheWindowShownInTabsOrAStackHasAllTheirTitleBarsAboveIt)
{
    const auto two_in = [](const std::string& layout, int y, int deco_y, int tab_x, int tab_width) {
        const std::string rect = R"("rect": {"x": 0, "y": )" + std::to_string(y) + R"(, "width": 1920, "height": )"
            + std::to_string(1080 - y) + "}";
        const auto deco = [&](int at, int x) {
            return R"("deco_rect": {"x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(at) + R"(, "width": )"
                + std::to_string(tab_width) + R"(, "height": 25})";
        };
        return R"({"nodes": [{"type": "workspace", "layout": ")" + layout
            + R"(", "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080}, "nodes": [
            {"pid": 1, "name": "Two", "visible": false, )"
            + rect + ", " + deco(0, 0) + R"(},
            {"pid": 2, "name": "One", "visible": true, )"
            + rect + ", " + deco(deco_y, tab_x) + "}]}]}";
    };
    const struct {
        const char* layout;
        std::string tree;
    } cases[] = {
        {"tabbed", two_in("tabbed", 25, 0, 960, 960)},
        {"stacked", two_in("stacked", 50, 25, 0, 1920)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const auto windows = parse_sway_tree(c.tree, PET_PID);
        ASSERT_TRUE(windows);
        EXPECT_EQ(*windows,
                  (std::vector<CompositorWindow>{
                      {"Two", {0, 0, 1920, 1080}, true, false, false},
                      {"One", {0, 0, 1920, 1080}, false, false, false},
                  }));
    }
}
