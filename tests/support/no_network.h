#pragma once

#include "platform/http_client.h"

// An HTTP transport that fails every request at once, for pets whose AI is not what is looked at.
class NoNetwork : public HttpClient {
public:
    HttpReply post(const HttpRequest&) override { return {0, "", "no network here"}; }
    HttpReply get(const HttpRequest&) override { return {0, "", "no network here"}; }
};
