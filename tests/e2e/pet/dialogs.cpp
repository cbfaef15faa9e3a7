#include "dialogs.h"

#include "pet_process.h"
#include "x_desktop.h"

namespace e2e {

std::string wait_dialog(const std::string& title, std::chrono::milliseconds limit, const std::string& except)
{
    std::string found;
    eventually(limit, [&] {
        const std::string ids = xdesk::capture({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
        for (std::size_t start = 0; start < ids.size();) {
            const std::size_t end = std::min(ids.find('\n', start), ids.size());
            const std::string id = ids.substr(start, end - start);
            if (!id.empty() && id != except) {
                found = id;
                return true;
            }
            start = end + 1;
        }
        return false;
    });
    return found;
}

std::string focused_window()
{
    return xdesk::capture({"xdotool", "getwindowfocus"});
}

bool framed(const std::string& id)
{
    const std::string extents = xdesk::capture({"xprop", "-id", id, "_NET_FRAME_EXTENTS"});
    return !override_redirect(std::stoul(id)) && extents.find(" = ") != std::string::npos
        && extents.find("0, 0, 0, 0") == std::string::npos;
}

bool kept_above(const std::string& id)
{
    return xdesk::capture({"xprop", "-id", id, "_NET_WM_STATE"}).find("_NET_WM_STATE_ABOVE") != std::string::npos;
}

void type(const std::string& text)
{
    xdesk::capture({"xdotool", "type", "--delay", "30", text});
}

void keys(const std::vector<std::string>& names)
{
    std::vector<std::string> cmd{"xdotool", "key", "--delay", "80"};
    cmd.insert(cmd.end(), names.begin(), names.end());
    xdesk::capture(cmd);
}

} // namespace e2e
