#include "fake_site.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

FakeSite::FakeSite() : server_(std::make_unique<httplib::Server>())
{
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        const auto mark = req.target.find('?');
        Request seen{req.path, mark == std::string::npos ? "" : req.target.substr(mark + 1), {}};
        for (const auto& [name, value] : req.headers)
            seen.headers[name] = value;
        requests_.push_back(std::move(seen));
        auto it = replies_.find(req.path);
        const Reply reply = it == replies_.end() ? Reply{404, "no such page"} : it->second;
        res.status = reply.status;
        res.set_content(reply.body, "application/octet-stream");
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0)
        throw std::runtime_error("fake site: no free port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeSite::~FakeSite()
{
    server_->stop();
    thread_.join();
}

std::string FakeSite::url() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

void FakeSite::answer(const std::string& path, Reply reply)
{
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

std::vector<FakeSite::Request> FakeSite::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}
