#include "setup/key_store.h"

#include <thread>

#include "core/error_log.h"
#include "platform/credential_store.h"

void store_key_in_background(std::shared_ptr<CredentialStore> store, std::string entry, std::string key,
                             std::string tag, std::function<void()> refused)
{
    std::thread([store = std::move(store), entry = std::move(entry), key = std::move(key), tag = std::move(tag),
                 refused = std::move(refused)] {
        bool stored = false;
        try {
            stored = store && store->store_api_key(entry, key);
        } catch (...) {
        }
        if (stored)
            return;
        log_err(tag, "the credential store did not take the " + entry);
        try {
            if (refused)
                refused();
        } catch (...) {
        }
    }).detach();
}
