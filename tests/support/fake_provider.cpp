#include "fake_provider.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

FakeProvider::FakeProvider() : server_(std::make_unique<httplib::Server>())
{
    server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        RecordedRequest seen{req.path, {}, req.body};
        for (const auto& [name, value] : req.headers)
            if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
                seen.headers[name] = value;
        requests_.push_back(std::move(seen));
        auto it = replies_.find(req.path);
        FakeReply reply = it == replies_.end() ? FakeReply{404, "no such path"} : it->second;
        if (reply.stall)
            released_cv_.wait(lock, [this] { return released_; });
        res.status = reply.status;
        res.set_content(reply.body, "application/json");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("fake provider: no free port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() does nothing to a server that has not started running yet.
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeProvider::~FakeProvider()
{
    release();
    server_->stop();
    thread_.join();
}

std::string FakeProvider::url() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

void FakeProvider::answer(const std::string& path, FakeReply reply)
{
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

void FakeProvider::release()
{
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    released_cv_.notify_all();
}

std::vector<RecordedRequest> FakeProvider::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}
