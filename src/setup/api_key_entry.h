#pragma once

#include <memory>
#include <string>

class ApiKeys;
class CredentialStore;
class Pet;

// "Set API key…": asks for a key in a masked entry, showing which provider is asked first now.
// A key replaces that provider's held key at once, is stored in the credential store off the GUI
// thread (a refusal is logged under "set_api_key" and told through the pet's queue), turns the AI
// brain on and is thanked for. An empty or cancelled answer changes nothing. GUI thread.
void set_api_key(Pet& pet, ApiKeys& keys, std::shared_ptr<CredentialStore> store, const std::string& user_name);
