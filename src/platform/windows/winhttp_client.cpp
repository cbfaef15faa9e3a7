#include "platform/http_client.h"

#include <windows.h>
#include <winhttp.h>

#include <memory>

#include "platform/windows/wide_text.h"

namespace {

struct InternetHandle {
    void operator()(HINTERNET h) const { WinHttpCloseHandle(h); }
};
using Handle = std::unique_ptr<void, InternetHandle>;

std::string last_error(const char* what)
{
    return std::string(what) + " failed (error " + std::to_string(GetLastError()) + ")";
}

// HttpClient on WinHTTP: the system's proxy settings and certificate store, no redirects.
class WinHttpClient : public HttpClient {
public:
    HttpReply post(const HttpRequest& request) override { return perform(request, L"POST"); }
    HttpReply get(const HttpRequest& request) override { return perform(request, L"GET"); }

private:
    static HttpReply perform(const HttpRequest& request, const wchar_t* method)
    {
        HttpReply reply;
        const std::wstring url = widen(request.url);
        URL_COMPONENTS parts{};
        parts.dwStructSize = sizeof parts;
        wchar_t host[256] = {};
        wchar_t path[2048] = {};
        wchar_t query[2048] = {};
        parts.lpszHostName = host;
        parts.dwHostNameLength = 255;
        parts.lpszUrlPath = path;
        parts.dwUrlPathLength = 2047;
        parts.lpszExtraInfo = query; // "?..." goes here, not into the path
        parts.dwExtraInfoLength = 2047;
        if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) {
            reply.error = last_error("reading the address");
            return reply;
        }
        const bool https = parts.nScheme == INTERNET_SCHEME_HTTPS;
        const std::wstring target = std::wstring(path) + query;
        const int timeout_ms = static_cast<int>(request.timeout_s * 1000.0);

        Handle session(WinHttpOpen(L"Pinchlet", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                   WINHTTP_NO_PROXY_BYPASS, 0));
        if (!session) {
            reply.error = last_error("WinHttpOpen");
            return reply;
        }
        WinHttpSetTimeouts(session.get(), timeout_ms, timeout_ms, timeout_ms, timeout_ms);
        Handle connection(WinHttpConnect(session.get(), host, parts.nPort, 0));
        Handle req(connection
                       ? WinHttpOpenRequest(connection.get(), method, target.c_str(), nullptr, WINHTTP_NO_REFERER,
                                            WINHTTP_DEFAULT_ACCEPT_TYPES, https ? WINHTTP_FLAG_SECURE : 0)
                       : nullptr);
        if (!req) {
            reply.error = last_error("opening the request");
            return reply;
        }
        // The request keeps its own time-outs (wine, for one, does not take the session's over).
        WinHttpSetTimeouts(req.get(), timeout_ms, timeout_ms, timeout_ms, timeout_ms);
        DWORD no_redirects = WINHTTP_DISABLE_REDIRECTS;
        WinHttpSetOption(req.get(), WINHTTP_OPTION_DISABLE_FEATURE, &no_redirects, sizeof no_redirects);
        std::wstring headers;
        for (const auto& [name, value] : request.headers)
            headers += widen(name + ": " + value + "\r\n");
        if (!WinHttpSendRequest(req.get(), headers.c_str(), static_cast<DWORD>(headers.size()),
                                const_cast<char*>(request.body.data()), static_cast<DWORD>(request.body.size()),
                                static_cast<DWORD>(request.body.size()), 0)
            || !WinHttpReceiveResponse(req.get(), nullptr)) {
            reply.error = last_error("sending the request");
            return reply;
        }
        DWORD status = 0;
        DWORD size = sizeof status;
        WinHttpQueryHeaders(req.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                            WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
        for (;;) {
            char buffer[16384];
            DWORD got = 0;
            if (!WinHttpReadData(req.get(), buffer, sizeof buffer, &got)) {
                reply.error = last_error("reading the reply");
                return reply;
            }
            if (got == 0)
                break;
            if (reply.body.size() + got > request.max_body) {
                reply.body.clear();
                reply.error = "reply body larger than " + std::to_string(request.max_body) + " bytes";
                return reply;
            }
            reply.body.append(buffer, got);
        }
        reply.status = static_cast<long>(status);
        return reply;
    }
};

} // namespace

std::shared_ptr<HttpClient> make_http_client()
{
    return std::make_shared<WinHttpClient>();
}
