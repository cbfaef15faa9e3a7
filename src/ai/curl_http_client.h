#pragma once

#include "ai/http_client.h"

// HttpClient on libcurl: certificates verified, no redirects followed, no signals used.
class CurlHttpClient : public HttpClient {
public:
    HttpReply post(const HttpRequest& request) override;
};
