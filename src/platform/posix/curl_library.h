#pragma once

#include <curl/curl.h>

// libcurl, loaded by the child process that makes a request (curl_http_client.cpp): the program
// itself never loads it, nor the TLS libraries behind it.
struct CurlLibrary {
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

// The loaded library, initialised once; nullptr when it is not installed. Safe from any thread.
const CurlLibrary* curl_library();
