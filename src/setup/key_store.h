#pragma once

#include <functional>
#include <memory>
#include <string>

class CredentialStore;

// The addresses shown where the user is asked for a key, host and path without a scheme.
inline constexpr const char* GEMINI_KEY_PAGE = "aistudio.google.com/apikey";
inline constexpr const char* OPENROUTER_SITE = "openrouter.ai";
inline constexpr const char* OPENROUTER_KEY_PAGE = "openrouter.ai/keys";
inline constexpr const char* MISTRAL_CONSOLE = "console.mistral.ai";

// What the user is told when the credential store would not take a key.
inline constexpr const char* KEY_NOT_SAVED =
    "I couldn't save your API key in the system's keyring, so I'll forget it when I quit. "
    "You can set it again from my menu: Set API key…";

// Stores the key under `entry` on a thread of its own, so that a slow or frozen credential store
// never holds up the caller. When the store refuses, an entry goes to the error log under `tag`
// (never the key itself) and `refused` runs on that thread. The thread owns what it uses.
void store_key_in_background(std::shared_ptr<CredentialStore> store, std::string entry, std::string key,
                             std::string tag, std::function<void()> refused);
