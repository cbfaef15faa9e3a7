#pragma once

#include "core/api_keys.h"
#include "platform/credential_store.h"

#include <functional>
#include <memory>

// Taking the three AI keys at start-up without letting the credential store hold up the start.
// A store can take very long to answer (a frozen Secret Service, one that never starts, an unlock
// prompt nobody answers), and a call in flight must not be cancelled, so the lookups run on one
// detached worker that is never cancelled, joined or waited for at exit.

// Each key from the store when that entry is not empty, otherwise from config.json.
KeySet merge_keys(const KeySet& store, const KeySet& file);

// The three entries of the store, one lookup after another.
KeySet load_store_keys(CredentialStore& store);

struct KeyLookupResult {
    KeySet keys;   // the merged keys, or only config.json's when the store has not answered
    bool complete; // whether the store answered in time
};

// Starts the lookups and waits up to soft_deadline_s for them. When the store answers in time the
// result holds the merged keys. Otherwise it holds config.json's keys, and once the store answers,
// on_late gets the merged keys on the worker thread (it may then outlive the caller's objects:
// give it only what it can safely reach, e.g. through shared_ptr).
KeyLookupResult lookup_keys(std::shared_ptr<CredentialStore> store, const KeySet& file_keys,
                            double soft_deadline_s = 2.0, std::function<void(const KeySet&)> on_late = {});
