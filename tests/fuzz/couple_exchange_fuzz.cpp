// The companion's file as this pet hears it, and this pet's own file as written: malformed
// content is refused with CoupleError and nothing else; a line comes once, cut to its length, as
// well-formed text; what this pet writes reads back as written.
#include "companion/couple_exchange.h"
#include "core/json_text.h"
#include "core/utf8_text.h"

#include <cmath>

#include "fuzz_check.h"

namespace {

std::size_t code_points(std::string_view text)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n)
        i += std::max<std::size_t>(1, decode_utf8(text, i).len);
    return n;
}

// The file's "ts" when it is a number, so that most inputs are read as fresh.
double file_time(const std::string& bytes)
{
    const auto doc = nlohmann::json::parse(bytes, nullptr, false);
    if (doc.is_object() && doc.contains("ts") && doc["ts"].is_number()) {
        const double ts = doc["ts"].get<double>();
        if (std::isfinite(ts) && std::fabs(ts) < 1e15)
            return ts + 1.0;
    }
    return 1.7e9;
}

void check_hear(const std::string& bytes)
{
    CoupleExchange exchange;
    const double now = file_time(bytes);
    for (int round = 0; round < 2; ++round) {
        const long long said_before = exchange.couple_said;
        try {
            const Heard heard = exchange.hear(bytes, now);
            if (heard.what == Heard::What::line) {
                FUZZ_CHECK(round == 0); // the same line is taken once
                FUZZ_CHECK(!heard.text.empty());
                FUZZ_CHECK(is_valid_utf8(heard.text));
                FUZZ_CHECK(code_points(heard.text) <= COUPLE_TEXT_MAX);
            }
            FUZZ_CHECK(heard.what != Heard::What::missed);
        } catch (const CoupleError&) {
        }
        FUZZ_CHECK(exchange.couple_said >= said_before);
    }
    // Gone after it was seen: missed once.
    const bool seen = exchange.wife_seen;
    FUZZ_CHECK((exchange.hear(std::nullopt, now).what == Heard::What::missed) == seen);
    FUZZ_CHECK(exchange.hear(std::nullopt, now).what == Heard::What::nothing);
}

void check_written(std::string_view input)
{
    // Fields of this pet's own file from the input: a place on a screen, a moment, a state name.
    std::uint32_t seed = 0;
    for (std::size_t i = 0; i < std::min<std::size_t>(4, input.size()); ++i)
        seed = seed << 8 | static_cast<unsigned char>(input[i]);
    const std::string state(input.substr(std::min<std::size_t>(4, input.size())));
    const double now = 1.6e9 + seed / 1000.0;
    const double x = static_cast<double>(seed % 4000) - 100.0, y = static_cast<double>(seed % 2500) - 100.0;
    CoupleExchange exchange;
    exchange.couple_said = static_cast<long long>(seed) * 1000;
    exchange.couple_ev(state, now);
    const std::string written = exchange.written(now, x, y, state);
    const auto doc = parse_object(written);
    FUZZ_CHECK(!doc.empty());
    FUZZ_CHECK(doc["ts"].get<double>() == now);
    FUZZ_CHECK(doc["state"].get<std::string>() == repair_utf8(state));
    FUZZ_CHECK(doc["said"].get<long long>() == exchange.couple_said);
    FUZZ_CHECK(doc["pos"][0].get<long long>() == static_cast<long long>(x));
    FUZZ_CHECK(doc["ev"]["kind"].get<std::string>() == repair_utf8(state));
    // Read by a companion that speaks the same format, it is fresh and names no new line.
    CoupleExchange companion;
    companion.couple_said = exchange.couple_said;
    FUZZ_CHECK(companion.hear(written, now).what == Heard::What::nothing);
    FUZZ_CHECK(companion.wife_seen);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(fuzz::bytes(data, size));
    check_hear(bytes);
    check_written(bytes);
    try {
        const auto id = line_id(nlohmann::json::parse(bytes, nullptr, false));
        (void)id;
    } catch (const CoupleError&) {
    }
    FUZZ_CHECK(cut_code_points(repair_utf8(bytes), 7).size() <= 7 * 4);
    return 0;
}
