#pragma once

#include <memory>
#include <string>

// The platform's store for per-user secrets. Entries are named "gemini_key", "openrouter_key"
// and "mistral_key" and filed under one fixed service name of the program's own.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // The entry's text, or empty when there is none or the store cannot be reached.
    // May block for as long as the store takes: call it off the GUI thread.
    virtual std::string load_api_key(const std::string& entry) = 0;
    // Creates or replaces the entry; reports whether that worked.
    virtual bool store_api_key(const std::string& entry, const std::string& key) = 0;
};

// This system's credential store.
std::shared_ptr<CredentialStore> make_credential_store();
