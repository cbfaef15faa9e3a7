#include "core/api_keys.h"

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

KeySet ApiKeys::copy() const
{
    std::lock_guard lock(mutex_);
    return keys_;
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
        *slot = key;
}
