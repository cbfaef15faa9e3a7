#include "platform/window_list_json.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace {

// Far beyond any screen: a rectangle out there is no window the pet can meet.
constexpr long long FAR = 1 << 20;

std::optional<CompositorWindow> entry(const nlohmann::json& e)
{
    if (!e.is_array() || e.size() != 8 || !e[0].is_string() || !e[5].is_boolean() || !e[6].is_boolean()
        || !e[7].is_boolean())
        return std::nullopt;
    const auto x = window_list_coordinate(e[1], false), y = window_list_coordinate(e[2], false),
               w = window_list_coordinate(e[3], true), h = window_list_coordinate(e[4], true);
    if (!x || !y || !w || !h)
        return std::nullopt;
    return CompositorWindow{
        e[0].get<std::string>(), {*x, *y, *w, *h}, e[5].get<bool>(), e[6].get<bool>(), e[7].get<bool>()};
}

} // namespace

std::optional<int> window_list_coordinate(const nlohmann::json& value, bool size)
{
    if (!value.is_number())
        return std::nullopt;
    const double v = value.get<double>();
    if (!(v > -FAR && v < FAR) || (size && v < 0))
        return std::nullopt;
    return static_cast<int>(v);
}

std::optional<std::vector<CompositorWindow>> parse_window_list_json(std::string_view text)
{
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_array())
        return std::nullopt;
    std::vector<CompositorWindow> windows;
    for (const auto& e : doc) {
        if (windows.size() == MAX_WINDOW_LIST_ENTRIES)
            break;
        if (auto w = entry(e))
            windows.push_back(std::move(*w));
    }
    return windows;
}
