#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

// A local HTTP server on 127.0.0.1 at a free port standing in for the product site: it answers
// GET requests to each path as scripted (404 for other paths) and records every request.
class FakeSite {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };
    struct Request {
        std::string path;  // without the query
        std::string query; // the raw text after "?", or ""
        std::map<std::string, std::string> headers;
    };

    FakeSite();
    ~FakeSite();
    FakeSite(const FakeSite&) = delete;
    FakeSite& operator=(const FakeSite&) = delete;

    std::string url() const; // "http://127.0.0.1:<port>"
    void answer(const std::string& path, Reply reply);
    std::vector<Request> requests() const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<Request> requests_;
};
