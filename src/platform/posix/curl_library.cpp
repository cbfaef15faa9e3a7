#include "platform/posix/curl_library.h"

#include "platform/shared_library.h"

namespace {

const CurlLibrary* load()
{
    const SharedLibrary lib({"libcurl.so.4", "libcurl.4.dylib", "libcurl.dylib"});
    static CurlLibrary curl;
    decltype(&::curl_global_init) global_init = nullptr;
    const bool complete = lib.bind(global_init, "curl_global_init") && lib.bind(curl.easy_init, "curl_easy_init")
        && lib.bind(curl.easy_setopt, "curl_easy_setopt") && lib.bind(curl.easy_perform, "curl_easy_perform")
        && lib.bind(curl.easy_getinfo, "curl_easy_getinfo") && lib.bind(curl.easy_cleanup, "curl_easy_cleanup")
        && lib.bind(curl.easy_strerror, "curl_easy_strerror") && lib.bind(curl.slist_append, "curl_slist_append")
        && lib.bind(curl.slist_free_all, "curl_slist_free_all");
    if (!complete || global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return &curl;
}

} // namespace

const CurlLibrary* curl_library()
{
    static const CurlLibrary* loaded = load(); // thread-safe: one load, whoever asks first
    return loaded;
}
