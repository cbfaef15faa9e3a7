#include "platform/http_client.h"

#include "platform/posix/curl_library.h"

#include <memory>

namespace {

struct Sink {
    std::string body;
    std::size_t max_body;
    bool too_large = false;
};

size_t collect(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    if (sink->body.size() + n > sink->max_body) {
        sink->too_large = true;
        return 0; // makes curl stop with a write error
    }
    sink->body.append(data, n);
    return n;
}

// HttpClient on libcurl: certificates verified, no redirects followed, no signals used.
class CurlHttpClient : public HttpClient {
public:
    HttpReply post(const HttpRequest& request) override { return perform(request, true); }
    HttpReply get(const HttpRequest& request) override { return perform(request, false); }

private:
    static HttpReply perform(const HttpRequest& request, bool post);
};

HttpReply CurlHttpClient::perform(const HttpRequest& request, bool post)
{
    HttpReply reply;
    const CurlLibrary* lib = curl_library();
    if (!lib) {
        reply.error = "libcurl is not installed";
        return reply;
    }
    const auto curl_easy_setopt = lib->easy_setopt;
    auto cleanup = [lib](CURL* c) { lib->easy_cleanup(c); };
    auto free_list = [lib](curl_slist* l) { lib->slist_free_all(l); };
    std::unique_ptr<CURL, decltype(cleanup)> curl(lib->easy_init(), cleanup);
    if (!curl) {
        reply.error = "could not start a request";
        return reply;
    }
    std::unique_ptr<curl_slist, decltype(free_list)> headers(nullptr, free_list);
    auto add_header = [&](const std::string& line) {
        curl_slist* grown = lib->slist_append(headers.get(), line.c_str());
        if (grown) {
            headers.release();
            headers.reset(grown);
        }
    };
    for (const auto& [name, value] : request.headers)
        add_header(name + ": " + value);
    add_header("Expect:"); // send the body at once, without waiting for "100 Continue"

    Sink sink{{}, request.max_body};
    char error_text[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Pinchlet");
    if (post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout_s * 1000.0));
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.max_body));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);

    CURLcode code = lib->easy_perform(c);
    if (sink.too_large || code == CURLE_FILESIZE_EXCEEDED) {
        reply.error = "reply body larger than " + std::to_string(request.max_body) + " bytes";
        return reply;
    }
    if (code != CURLE_OK) {
        reply.error = lib->easy_strerror(code);
        if (error_text[0])
            reply.error += std::string(": ") + error_text;
        return reply;
    }
    lib->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply.status);
    reply.body = std::move(sink.body);
    return reply;
}

} // namespace

std::shared_ptr<HttpClient> make_http_client()
{
    return std::make_shared<CurlHttpClient>();
}
