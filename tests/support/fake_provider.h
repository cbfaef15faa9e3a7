#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

// How the fake provider answers one path.
struct FakeReply {
    int status = 200;
    std::string body;
    bool stall = false; // hold the answer back until release() or the end of the server
};

// One request as the server saw it. Header names are kept as sent.
struct RecordedRequest {
    std::string path;
    std::map<std::string, std::string> headers;
    std::string body;
};

// A local HTTP server on 127.0.0.1 at a free port standing in for the AI providers: it records
// every request and answers each path as scripted (404 for paths without a script).
class FakeProvider {
public:
    FakeProvider();
    ~FakeProvider();
    FakeProvider(const FakeProvider&) = delete;
    FakeProvider& operator=(const FakeProvider&) = delete;

    // "http://127.0.0.1:<port>"
    std::string url() const;
    // Every later request to path gets this reply.
    void answer(const std::string& path, FakeReply reply);
    // Lets stalled requests answer.
    void release();
    std::vector<RecordedRequest> requests() const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_cv_;
    bool released_ = false;
    std::map<std::string, FakeReply> replies_;
    std::vector<RecordedRequest> requests_;
};
