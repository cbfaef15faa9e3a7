#include "platform/x11/secret_library.h"

#include "platform/shared_library.h"

namespace {

const SecretLibrary* load()
{
    // The GLib functions come through libsecret's handle: its dependencies are searched too.
    const SharedLibrary lib({"libsecret-1.so.0"});
    static SecretLibrary secret;
    const bool complete = lib.bind(secret.service_get_sync, "secret_service_get_sync")
        && lib.bind(secret.service_search_sync, "secret_service_search_sync")
        && lib.bind(secret.item_get_secret, "secret_item_get_secret") && lib.bind(secret.value_get, "secret_value_get")
        && lib.bind(secret.value_unref, "secret_value_unref")
        && lib.bind(secret.password_store_sync, "secret_password_store_sync")
        && lib.bind(secret.object_unref, "g_object_unref") && lib.bind(secret.clear_error, "g_clear_error")
        && lib.bind(secret.hash_table_new, "g_hash_table_new")
        && lib.bind(secret.hash_table_insert, "g_hash_table_insert")
        && lib.bind(secret.hash_table_unref, "g_hash_table_unref") && lib.bind(secret.str_hash, "g_str_hash")
        && lib.bind(secret.str_equal, "g_str_equal") && lib.bind(secret.list_free_full, "g_list_free_full");
    return complete ? &secret : nullptr;
}

} // namespace

const SecretLibrary* secret_library()
{
    static const SecretLibrary* loaded = load(); // thread-safe: one load, whoever asks first
    return loaded;
}
