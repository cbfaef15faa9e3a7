#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The largest reply body a request reads by default; a longer body is a failed request.
inline constexpr std::size_t HTTP_MAX_BODY = 1 << 20;

struct HttpRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers; // name, value
    std::string body;                                         // sent by post only
    double timeout_s = 12.0;                                  // bounds the whole exchange
    std::size_t max_body = HTTP_MAX_BODY;                     // the largest reply body read
};

// Either the server's status and body, or why there is none (error non-empty).
struct HttpReply {
    long status = 0;
    std::string body;
    std::string error;
};

// A blocking HTTPS client, called on worker threads. Implementations are safe to share between
// threads and never throw.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual HttpReply post(const HttpRequest& request) = 0;
    virtual HttpReply get(const HttpRequest& request) = 0;
};

// This system's client: libcurl (loaded at the first request) on Linux and macOS, WinHTTP on
// Windows. Certificates are verified, redirects are not followed.
std::shared_ptr<HttpClient> make_http_client();
