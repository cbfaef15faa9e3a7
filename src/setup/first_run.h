#pragma once

#include <filesystem>
#include <memory>
#include <string>

class CredentialStore;

// The first run: with no name configured, the user is asked for a name, an optional AI key and
// whether the pet should start at login.
struct FirstRun {
    std::string name;      // trimmed; "friend" when none was given
    std::string key_entry; // the credential-store entry of the key ("gemini_key", ...), or ""
    std::string key;       // cleaned; "" when none was given
};

// Shows the three dialogs, writes the autostart entry on "Yes", saves the name into config.json
// (keeping every other member; never a key) and stores the key in the credential store on a
// thread of its own; a refused key is logged without the key and the user is told. Returns what
// holds for this run. GUI thread, before the pet exists.
FirstRun first_run_setup(const std::filesystem::path& config_file, std::shared_ptr<CredentialStore> store);
