#include "setup/api_key_entry.h"

#include "app/pet.h"
#include "core/api_keys.h"
#include "core/lines.h"
#include "app/dialogs.h"
#include "setup/key_store.h"

void set_api_key(Pet& pet, ApiKeys& keys, std::shared_ptr<CredentialStore> store, const std::string& user_name)
{
    const QString text = QString("Paste your own free API key so I get an AI brain.\n"
                                 "Get one at %1 (Gemini),\n"
                                 "%2 (OpenRouter)\n"
                                 "or %3 (Mistral).\n"
                                 "Currently using: %4")
                             .arg(GEMINI_KEY_PAGE, OPENROUTER_KEY_PAGE, MISTRAL_CONSOLE, provider_label(keys.copy()));
    const auto answer = ask_text(nullptr, "Pinchlet — API key", text, true);
    const std::string key = answer ? clean_key(answer->toStdString()) : std::string();
    if (key.empty())
        return;
    const std::string entry = classify_key(key);
    keys.set(entry, key);
    store_key_in_background(std::move(store), entry, key, "set_api_key", [q = pet.q] { q->say(KEY_NOT_SAVED); });
    pet.opt_brain = pet.brain_settled = true;
    pet.save_state();
    pet.wave(with_name("New brain installed — thanks {name}! 🧠", user_name));
}
