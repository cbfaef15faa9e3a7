#include "core/crab_size.h"

std::optional<CrabSize> CrabSize::times(long long times)
{
    if (times < SMALLEST || times > LARGEST)
        return std::nullopt;
    return CrabSize(static_cast<int>(times));
}

SavedSize saved_size(const nlohmann::ordered_json& st)
{
    const auto it = st.find("size");
    if (it == st.end())
        return {};
    std::optional<CrabSize> size;
    if (it->is_number_unsigned())
        size =
            it->get<unsigned long long>() <= CrabSize::LARGEST ? CrabSize::times(it->get<long long>()) : std::nullopt;
    else if (it->is_number_integer())
        size = CrabSize::times(it->get<long long>());
    if (size)
        return {*size, {}};
    std::string value = it->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (value.size() > 40)
        value = value.substr(0, 40) + "...";
    return {CrabSize(), "\"size\" in state.json is " + value + ", not 1, 2 or 3: the crab is drawn at 1x"};
}
