#include "platform/x11/tool_desktop.h"

#include "platform/desktop_parsing.h"
#include "platform/run_quiet.h"

double ToolDesktop::idle_seconds()
{
    return parse_xprintidle(run_quiet({"xprintidle"}));
}

std::string ToolDesktop::foreground_title()
{
    return run_quiet({"xdotool", "getactivewindow", "getwindowname"});
}

std::vector<Platform> ToolDesktop::window_platforms()
{
    return parse_wmctrl(run_quiet({"wmctrl", "-lG"}));
}

void ToolDesktop::set_cursor_pos(double x, double y)
{
    auto px = pointer_coordinate(x), py = pointer_coordinate(y);
    if (px && py)
        run_quiet({"xdotool", "mousemove", std::to_string(*px), std::to_string(*py)});
}
