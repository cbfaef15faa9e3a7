// config.json and state.json: any bytes read as an object or as nothing, both written forms read
// back equal, and no rewrite loses what the user wrote: members the program does not know survive
// it, and a file that could not be read is set aside whole before anything is written.
#include "core/config.h"
#include "core/json_file.h"
#include "core/json_text.h"
#include "core/saved_state.h"

#include <algorithm>

#include "fuzz_check.h"

namespace {

using Json = nlohmann::ordered_json;

bool ascii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The members of `before` other than `set` are in `after`, unchanged.
bool others_kept(const Json& before, const Json& after, std::initializer_list<const char*> set)
{
    for (const auto& [key, value] : before.items()) {
        if (std::find(set.begin(), set.end(), key) != set.end())
            continue;
        const auto it = after.find(key);
        if (it == after.end() || *it != value)
            return false;
    }
    return true;
}

void check_forms(const Json& doc)
{
    for (const std::string& written : {dump_pretty(doc), dump_line(doc)}) {
        FUZZ_CHECK(ascii(written));
        FUZZ_CHECK(json_nesting_within_limit(written));
        FUZZ_CHECK(parse_object(written) == doc);
    }
}

void check_config(std::string_view text, const Json& parsed)
{
    const auto file = fuzz::work_dir() / "config.json";
    fuzz::write_file(file, text);
    const JsonFileRead read = read_json_file(file);
    FUZZ_CHECK(read.doc.is_object());
    FUZZ_CHECK(read.unreadable.empty() || read.doc.empty());
    // The file reader makes no more of the bytes than the parser does.
    FUZZ_CHECK(read.doc.empty() || read.doc == parsed);
    const Config config = load_config(file);
    FUZZ_CHECK(config.doc == read.doc);

    // First-run setup writes the name: every other member stays, or the unreadable file is kept
    // aside as it was.
    FUZZ_CHECK(update_json_file(file, Json{{"name", "Fuzz \xc3\xa9"}}, JsonForm::pretty, "fuzz"));
    const JsonFileRead back = read_json_file(file);
    FUZZ_CHECK(back.unreadable.empty());
    FUZZ_CHECK(back.doc.value("name", "") == "Fuzz \xc3\xa9");
    if (read.unreadable.empty()) {
        FUZZ_CHECK(others_kept(read.doc, back.doc, {"name"}));
        FUZZ_CHECK(back.doc.size() == read.doc.size() + (read.doc.contains("name") ? 0 : 1));
    } else {
        FUZZ_CHECK(back.doc.size() == 1);
        FUZZ_CHECK(fuzz::read_file(fuzz::work_dir() / "config.json.bad") == text);
    }
    // Saved whole, it reads back equal.
    FUZZ_CHECK(save_config(read.doc, file));
    FUZZ_CHECK(read_json_file(file).doc == read.doc);
}

void check_state(std::string_view text)
{
    const auto file = fuzz::work_dir() / "state.json";
    fuzz::write_file(file, text);
    const JsonFileRead read = read_json_file(file);
    Json st = load_state(file);
    FUZZ_CHECK(st == read.doc);
    // Typed readers never throw, whatever the members' types.
    (void)state_flag(st, "sounds", true);
    (void)state_int(st, "commits", 0);
    (void)state_real(st, "happiness", 0.0);
    const Json before = st;
    save_state(st, false, std::nullopt, true, file);
    const Json back = load_state(file);
    FUZZ_CHECK(back == st);
    FUZZ_CHECK(others_kept(before, back, {"sounds", "gravity"}));
    FUZZ_CHECK(back.value("sounds", true) == false && back.value("gravity", false) == true);
    if (!read.unreadable.empty())
        FUZZ_CHECK(fuzz::read_file(fuzz::work_dir() / "state.json.bad") == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::bytes(data, size);
    const Json doc = parse_object(text);
    FUZZ_CHECK(doc.is_object());
    check_forms(doc);
    FUZZ_CHECK(parse_object(quote_ascii(text)).empty()); // a string is no object
    (void)config_from(doc);

    for (const auto& entry : std::filesystem::directory_iterator(fuzz::work_dir()))
        std::filesystem::remove_all(entry.path());
    check_config(text, doc);
    check_state(text);
    return 0;
}
