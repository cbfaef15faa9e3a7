#pragma once

#include <mutex>
#include <string>
#include <string_view>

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
    // The keys; with `lookup_pending`, also whether the credential store's lookup is still to
    // answer, read together with them.
    KeySet copy(bool* lookup_pending = nullptr) const;
    // Marks the credential store's lookup as under way (the keys it finds may be on their way) or
    // as answered.
    void set_lookup_pending(bool pending);
    void set_all(const KeySet& keys);
    // A key the user gave in this run: it stays, whatever a lookup answers afterwards.
    void set(const std::string& entry, const std::string& key);
    // The keys a lookup found, each in its place unless the user gave that one in this run (the
    // lookup may have started before, and answer long after).
    void take_found(const KeySet& found);

private:
    mutable std::mutex mutex_;
    KeySet keys_;
    KeySet typed_; // the user's keys of this run; empty: none given
    bool lookup_pending_ = false;
};

// The credential-store entry names, in the order the providers are tried.
inline constexpr const char* KEY_ENTRIES[] = {"openrouter_key", "gemini_key", "mistral_key"};

// The prefix OpenRouter puts on its keys.
inline constexpr std::string_view OPENROUTER_KEY_PREFIX = "sk-or-";

// A pasted key as it is stored: trimmed at both ends. Whatever is left is a key only when it is
// printable ASCII without white space; anything else (a pasted sentence, a line break inside,
// non-ASCII look-alike characters) gives "", which counts as no answer.
std::string clean_key(std::string_view pasted);

// The credential-store entry a cleaned key belongs to: OpenRouter's prefix gives "openrouter_key",
// exactly 32 letters and digits "mistral_key", anything else "gemini_key".
const char* classify_key(std::string_view key);

// The provider asked first with these keys: "OpenRouter", "Gemini", "Mistral" or "none".
const char* provider_label(const KeySet& keys);
