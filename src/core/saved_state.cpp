#include "core/saved_state.h"

#include "core/json_file.h"

#include <limits>

using Json = nlohmann::ordered_json;

Json load_state(const std::filesystem::path& file)
{
    return read_json_file(file).doc;
}

std::string save_state(Json& st, bool sounds, std::optional<bool> brain, bool gravity,
                       const std::filesystem::path& file) noexcept
{
    std::string news;
    try {
        if (!st.is_object())
            st = Json::object();
        st["sounds"] = sounds;
        if (brain)
            st["brain"] = *brain;
        st["gravity"] = gravity;
        save_json_file(file, st, JsonForm::line, "state", &news);
    } catch (...) {
        // The values stay in st; the next save writes them.
    }
    return news;
}

bool state_flag(const Json& st, const char* key, bool fallback)
{
    auto it = st.find(key);
    return it != st.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

long long state_int(const Json& st, const char* key, long long fallback)
{
    auto it = st.find(key);
    if (it == st.end())
        return fallback;
    if (it->is_number_unsigned())
        return it->get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<long long>::max())
            ? it->get<long long>()
            : fallback;
    return it->is_number_integer() ? it->get<long long>() : fallback;
}

double state_real(const Json& st, const char* key, double fallback)
{
    auto it = st.find(key);
    return it != st.end() && it->is_number() ? it->get<double>() : fallback;
}
