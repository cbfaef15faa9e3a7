#include "platform/http_client.h"

#include "platform/posix/child_process.h"
#include "platform/posix/curl_library.h"
#include "platform/process_integration.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>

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

// One request made here with libcurl: certificates verified, no redirects followed, no signals
// used.
HttpReply perform(const HttpRequest& request, bool post)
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

// --- the request made by a child process ---------------------------------------------------
// libcurl brings the TLS libraries, Kerberos and LDAP clients with it (some 8 MB resident, which
// would stay: OpenSSL cannot be unloaded), for a request every few minutes at most. So each
// request is made by a child: the program's own executable, started with REQUEST_CHILD set in its
// environment, which makes the request before main (nothing of the program runs in it), prints
// the reply and ends.

constexpr const char* REQUEST_CHILD = "PINCHLET_HTTP_REQUEST_CHILD";
constexpr double CHILD_START_S = 10.0; // the child's own start, beyond the request's time-out
constexpr const char* RUNNING_EXE = "/proc/self/exe";

// Fields as "<length>\n<bytes>", one after the other.
void put(std::string& out, std::string_view field)
{
    out += std::to_string(field.size());
    out += '\n';
    out += field;
}

std::optional<std::string> take(std::string_view& in)
{
    const auto newline = in.find('\n');
    if (newline == std::string_view::npos || newline == 0 || newline > 12)
        return std::nullopt;
    std::size_t size = 0;
    for (char c : in.substr(0, newline)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        size = size * 10 + static_cast<std::size_t>(c - '0');
    }
    in.remove_prefix(newline + 1);
    if (size > in.size())
        return std::nullopt;
    std::string field(in.substr(0, size));
    in.remove_prefix(size);
    return field;
}

std::optional<double> number(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    return end == text->c_str() || *end ? std::nullopt : std::optional<double>(value);
}

// The child's side: the request on standard input, the reply on standard output.
[[noreturn]] void serve_one_request()
{
    const std::string input{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    std::string_view in(input);
    HttpReply reply;
    const auto method = take(in), url = take(in), body = take(in);
    const auto timeout = number(take(in)), max_body = number(take(in));
    if (!method || !url || !body || !timeout || !max_body || *max_body < 0) {
        reply.error = "the request did not reach its helper whole";
    } else {
        HttpRequest request{*url, {}, *body, *timeout, static_cast<std::size_t>(*max_body)};
        while (!in.empty()) {
            auto name = take(in), value = take(in);
            if (!name || !value)
                break;
            request.headers.emplace_back(std::move(*name), std::move(*value));
        }
        reply = perform(request, *method == "POST");
    }
    std::string out;
    put(out, std::to_string(reply.status));
    put(out, reply.error);
    put(out, reply.body);
    std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
    std::cout.flush();
    std::_Exit(std::cout ? 0 : 1);
}

// Runs before main in every program that can make requests: in the child, that is all it does.
[[maybe_unused]] const bool request_child = std::getenv(REQUEST_CHILD) ? (serve_one_request(), true) : false;

HttpReply perform_in_child(const HttpRequest& request, bool post)
{
    HttpReply reply;
    // Linux's link to the running executable starts the same program even after a package
    // update has replaced or removed its file.
    std::error_code ec;
    const std::string exe =
        std::filesystem::exists(RUNNING_EXE, ec) ? std::string(RUNNING_EXE) : own_executable().string();
    if (exe.empty()) {
        reply.error = "cannot tell where the program's executable is, to make the request";
        return reply;
    }
    ChildFeed feed;
    put(feed.input, post ? "POST" : "GET");
    put(feed.input, request.url);
    put(feed.input, post ? request.body : std::string());
    put(feed.input, std::to_string(request.timeout_s));
    put(feed.input, std::to_string(request.max_body));
    for (const auto& [name, value] : request.headers) {
        put(feed.input, name);
        put(feed.input, value);
    }
    feed.env = {std::string(REQUEST_CHILD) + "=1"};
    feed.max_output = request.max_body + 4096;
    const ChildRun run = run_child({exe}, request.timeout_s + CHILD_START_S, feed);
    std::string_view out(run.output);
    const auto status = number(take(out));
    auto error = take(out), body = take(out);
    if (!run.finished || !status || !error || !body) {
        reply.error = run.finished ? "the request's helper gave no reply"
                                   : "the request's helper did not start or did not end in time";
        return reply;
    }
    reply.status = static_cast<long>(*status);
    reply.error = std::move(*error);
    reply.body = std::move(*body);
    return reply;
}

class CurlHttpClient : public HttpClient {
public:
    HttpReply post(const HttpRequest& request) override { return perform_in_child(request, true); }
    HttpReply get(const HttpRequest& request) override { return perform_in_child(request, false); }
};

} // namespace

std::shared_ptr<HttpClient> make_http_client()
{
    return std::make_shared<CurlHttpClient>();
}
