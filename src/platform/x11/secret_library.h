#pragma once

#include <libsecret/secret.h>

// libsecret, loaded when the credential store is first used (off the GUI thread, after the pet
// shows), with the GLib functions its calls need: the pet's first frame does not wait for it and
// the GIO stack behind it.
struct SecretLibrary {
    decltype(&::secret_service_get_sync) service_get_sync = nullptr;
    decltype(&::secret_service_search_sync) service_search_sync = nullptr;
    decltype(&::secret_item_get_secret) item_get_secret = nullptr;
    decltype(&::secret_value_get) value_get = nullptr;
    decltype(&::secret_value_unref) value_unref = nullptr;
    decltype(&::secret_password_store_sync) password_store_sync = nullptr;
    decltype(&::g_object_unref) object_unref = nullptr;
    decltype(&::g_clear_error) clear_error = nullptr;
    decltype(&::g_hash_table_new) hash_table_new = nullptr;
    decltype(&::g_hash_table_insert) hash_table_insert = nullptr;
    decltype(&::g_hash_table_unref) hash_table_unref = nullptr;
    decltype(&::g_str_hash) str_hash = nullptr;
    decltype(&::g_str_equal) str_equal = nullptr;
    decltype(&::g_list_free_full) list_free_full = nullptr;
};

// The loaded library; nullptr when it is not installed. Safe from any thread.
const SecretLibrary* secret_library();
