#include "core/api_keys.h"

#include "core/utf8_text.h"

#include <algorithm>

std::string* KeySet::by_name(const std::string& entry)
{
    if (entry == "openrouter_key")
        return &openrouter;
    if (entry == "gemini_key")
        return &gemini;
    if (entry == "mistral_key")
        return &mistral;
    return nullptr;
}

KeySet ApiKeys::copy(bool* lookup_pending) const
{
    std::lock_guard lock(mutex_);
    if (lookup_pending)
        *lookup_pending = lookup_pending_;
    return keys_;
}

void ApiKeys::set_lookup_pending(bool pending)
{
    std::lock_guard lock(mutex_);
    lookup_pending_ = pending;
}

void ApiKeys::set_all(const KeySet& keys)
{
    std::lock_guard lock(mutex_);
    keys_ = keys;
}

void ApiKeys::set(const std::string& entry, const std::string& key)
{
    std::lock_guard lock(mutex_);
    if (std::string* slot = keys_.by_name(entry))
        *slot = *typed_.by_name(entry) = key;
}

void ApiKeys::take_found(const KeySet& found)
{
    std::lock_guard lock(mutex_);
    for (std::string KeySet::*key : {&KeySet::openrouter, &KeySet::gemini, &KeySet::mistral})
        if ((typed_.*key).empty())
            keys_.*key = found.*key;
}

std::string clean_key(std::string_view pasted)
{
    std::string_view key = trim_space(pasted);
    bool printable = std::all_of(key.begin(), key.end(), [](char c) { return c > ' ' && c < 0x7f; });
    return printable ? std::string(key) : std::string();
}

const char* classify_key(std::string_view key)
{
    if (key.starts_with(OPENROUTER_KEY_PREFIX))
        return "openrouter_key";
    auto alnum = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (key.size() == 32 && std::all_of(key.begin(), key.end(), alnum))
        return "mistral_key";
    return "gemini_key";
}

const char* provider_label(const KeySet& keys)
{
    if (!keys.openrouter.empty())
        return "OpenRouter";
    if (!keys.gemini.empty())
        return "Gemini";
    if (!keys.mistral.empty())
        return "Mistral";
    return "none";
}
