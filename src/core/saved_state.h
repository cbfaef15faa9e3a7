#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

// state.json: the option flags and counters that change while the program runs. Members the
// program does not know, and members of unexpected types, are kept and written back unchanged.

// The saved state: state.json's object, or an empty object when it is missing, invalid or larger
// than JSON_FILE_MAX_BYTES.
nlohmann::ordered_json load_state(const std::filesystem::path& file);

// Sets "sounds", "brain" and "gravity" in st, then writes st to state.json in its one-line form;
// no brain leaves "brain" as it is. A state.json that could not be read is moved aside first
// (save_json_file); a link is saved through. A failed write is logged once under "state", and st
// keeps its values for the next save. Returns why the save failed when that is news (the first
// failure, a new reason, a failure after a save that worked), else an empty text. Never throws.
std::string save_state(nlohmann::ordered_json& st, bool sounds, std::optional<bool> brain, bool gravity,
                       const std::filesystem::path& file) noexcept;

// Typed readers: a missing member, or one of another type, gives the fallback.
bool state_flag(const nlohmann::ordered_json& st, const char* key, bool fallback);
long long state_int(const nlohmann::ordered_json& st, const char* key, long long fallback);
double state_real(const nlohmann::ordered_json& st, const char* key, double fallback);
