// The credential store on Linux: the freedesktop Secret Service, through libsecret (loaded at
// the first use). Entries carry the attributes {"service": "pinchlet", "entry": <name>} under the
// program's own schema and live in the default collection. Without libsecret the store holds
// nothing and refuses every key.
#include "platform/credential_store.h"

#include "platform/x11/secret_library.h"

namespace {

const SecretSchema* api_key_schema()
{
    static const SecretSchema schema = {"app.pinchlet.ApiKey",
                                        SECRET_SCHEMA_NONE,
                                        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"entry", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

constexpr const char* SERVICE = "pinchlet";

struct Unref {
    void operator()(gpointer object) const { secret_library()->object_unref(object); }
};

class LibsecretStore : public CredentialStore {
public:
    // Only items that are already unlocked are read: a lookup never asks to unlock a collection,
    // so it can never wait on a prompt.
    std::string load_api_key(const std::string& entry) override
    {
        const SecretLibrary* lib = secret_library();
        if (!lib)
            return {};
        GError* error = nullptr;
        std::unique_ptr<SecretService, Unref> service(
            lib->service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error));
        if (!service) {
            lib->clear_error(&error);
            return {};
        }
        GHashTable* attributes = lib->hash_table_new(lib->str_hash, lib->str_equal);
        lib->hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(SERVICE));
        lib->hash_table_insert(attributes, const_cast<char*>("entry"), const_cast<char*>(entry.c_str()));
        GList* items = lib->service_search_sync(service.get(), api_key_schema(), attributes, SECRET_SEARCH_LOAD_SECRETS,
                                                nullptr, &error);
        lib->hash_table_unref(attributes);
        lib->clear_error(&error);
        std::string key;
        for (GList* it = items; it != nullptr && key.empty(); it = it->next) {
            if (SecretValue* value = lib->item_get_secret(static_cast<SecretItem*>(it->data))) {
                gsize length = 0;
                const gchar* bytes = lib->value_get(value, &length);
                key.assign(bytes, length);
                lib->value_unref(value);
            }
        }
        lib->list_free_full(items, lib->object_unref);
        return key;
    }

    bool store_api_key(const std::string& entry, const std::string& key) override
    {
        const SecretLibrary* lib = secret_library();
        if (!lib)
            return false;
        GError* error = nullptr;
        std::string label = "Pinchlet " + entry;
        gboolean stored =
            lib->password_store_sync(api_key_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), key.c_str(), nullptr,
                                     &error, "service", SERVICE, "entry", entry.c_str(), nullptr);
        lib->clear_error(&error);
        return stored;
    }
};

} // namespace

std::shared_ptr<CredentialStore> make_credential_store()
{
    return std::make_shared<LibsecretStore>();
}
