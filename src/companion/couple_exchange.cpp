#include "companion/couple_exchange.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/json_text.h"
#include "core/utf8_text.h"

namespace {

using nlohmann::json;

// Absent counts as 0; anything but a number is refused.
double time_member(const json& object, const char* name)
{
    const auto it = object.find(name);
    if (it == object.end())
        return 0.0;
    if (!it->is_number())
        throw CoupleError(std::string("\"") + name + "\" is not a number");
    return it->get<double>();
}

// null, false, 0, "", [] and {} all count as "nothing said".
bool empty_value(const json& v)
{
    if (v.is_null())
        return true;
    if (v.is_boolean())
        return !v.get<bool>();
    if (v.is_number())
        return v.get<double>() == 0.0;
    if (v.is_string())
        return v.get_ref<const std::string&>().empty();
    if (v.is_array() || v.is_object())
        return v.empty();
    return false;
}

std::optional<json> parse_her_file(const std::optional<std::string>& bytes)
{
    if (!bytes || !json_nesting_within_limit(*bytes))
        return std::nullopt;
    json doc = json::parse(*bytes, nullptr, false);
    if (doc.is_discarded())
        return std::nullopt;
    return doc;
}

} // namespace

std::optional<long long> line_id(const json& id)
{
    constexpr double two63 = 9223372036854775808.0;
    if (id.is_number_unsigned()) {
        if (id.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            throw CoupleError("line id beyond 64 bits");
        return static_cast<long long>(id.get<unsigned long long>());
    }
    if (id.is_number_integer())
        return id.get<long long>();
    if (id.is_number_float()) {
        const double v = std::trunc(id.get<double>());
        if (!std::isfinite(v) || v < -two63 || v >= two63)
            throw CoupleError("line id beyond 64 bits");
        return static_cast<long long>(v);
    }
    if (!id.is_string())
        return std::nullopt;
    std::string_view text = trim_space(id.get_ref<const std::string&>());
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc::result_out_of_range && end == text.data() + text.size())
        throw CoupleError("line id beyond 64 bits");
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return v;
}

std::string cut_code_points(std::string_view text, std::size_t max)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < max && pos < text.size(); ++n) {
        const Utf8Char c = decode_utf8(text, pos);
        pos += c.len ? c.len : 1;
    }
    return std::string(text.substr(0, pos));
}

void CoupleExchange::couple_ev(const std::string& kind, double now)
{
    couple_event = CoupleEvent{static_cast<long long>(std::floor(now * 1000.0)), kind, now};
}

std::string CoupleExchange::written(double now, double x, double y, std::string_view state) const
{
    nlohmann::ordered_json doc;
    doc["ts"] = now;
    doc["pos"] = {static_cast<long long>(x), static_cast<long long>(y)};
    doc["said"] = couple_said;
    doc["state"] = state;
    if (couple_event)
        doc["ev"] = {{"id", couple_event->id}, {"kind", couple_event->kind}, {"at", couple_event->at}};
    return dump_line(doc);
}

Heard CoupleExchange::hear(const std::optional<std::string>& bytes, double now)
{
    const std::optional<json> doc = parse_her_file(bytes);
    if (!doc) {
        const bool was_seen = std::exchange(wife_seen, false);
        return {was_seen ? Heard::What::missed : Heard::What::nothing, {}};
    }
    if (!doc->is_object())
        throw CoupleError("the companion's file holds no object");
    if (now - time_member(*doc, "ts") > COUPLE_STALE_AFTER)
        return {};
    wife_seen = true;

    const auto say_it = doc->find("say");
    const json said = say_it == doc->end() || empty_value(*say_it) ? json::object() : *say_it;
    if (!said.is_object())
        throw CoupleError("\"say\" is not an object");
    const auto id_it = said.find("id");
    const std::optional<long long> id = id_it == said.end() ? 0LL : line_id(*id_it);
    if (!id || *id <= couple_said)
        return {};
    couple_said = *id;

    std::string text;
    if (const auto text_it = said.find("text"); text_it != said.end())
        text = text_it->is_string() ? text_it->get<std::string>() : text_it->dump();
    text = cut_code_points(text, COUPLE_TEXT_MAX);
    const bool fresh = now - time_member(said, "at") < COUPLE_FRESH_FOR;
    if (text.empty() || !fresh)
        return {};
    return {Heard::What::line, std::move(text)};
}
