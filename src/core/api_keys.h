#pragma once

#include <mutex>
#include <string>

// The three AI providers' keys as one consistent set. An empty key means "not configured".
struct KeySet {
    std::string openrouter;
    std::string gemini;
    std::string mistral;

    bool any() const { return !openrouter.empty() || !gemini.empty() || !mistral.empty(); }
    // The key held under a credential-store entry name ("gemini_key", ...); nullptr for others.
    std::string* by_name(const std::string& entry);
};

// The keys held while the program runs, guarded by one lock. Readers copy all three at once and
// work with their copy; a writer holds the lock only while it replaces a key.
class ApiKeys {
public:
    KeySet copy() const;
    void set_all(const KeySet& keys);
    void set(const std::string& entry, const std::string& key);

private:
    mutable std::mutex mutex_;
    KeySet keys_;
};

// The credential-store entry names, in the order the providers are tried.
inline constexpr const char* KEY_ENTRIES[] = {"openrouter_key", "gemini_key", "mistral_key"};
