// The WinHTTP client against a local server on 127.0.0.1 (cpp-httplib in the test process).
#include <gtest/gtest.h>

#include <httplib.h>

#include <windows.h>

#include <chrono>
#include <thread>

#include "platform/http_client.h"
#include "platform/windows/under_wine.h"

namespace {

class WinHttp : public ::testing::Test {
protected:
    WinHttp()
    {
        server_.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            seen_query_ = req.get_param_value("q");
            seen_header_ = req.get_header_value("X-Probe");
            res.set_content("hello \xF0\x9F\xA6\x80", "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.status = 201;
            res.set_content("got " + req.body, "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(100000, 'x'), "text/plain");
        });
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            res.set_content("late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~WinHttp() override
    {
        server_.stop();
        thread_.join();
    }

    HttpRequest request(const std::string& path) const
    {
        HttpRequest r;
        r.url = "http://127.0.0.1:" + std::to_string(port_) + path;
        r.timeout_s = 5.0;
        return r;
    }

    std::shared_ptr<HttpClient> client = make_http_client();
    std::mutex mutex_;
    std::string seen_query_, seen_header_;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(WinHttp, GetsTheBodyAndSendsTheQueryAndHeaders)
{
    HttpRequest r = request("/hello?q=crab%20walk");
    r.headers = {{"X-Probe", "yes"}};
    HttpReply reply = client->get(r);
    EXPECT_EQ(reply.error, "");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "hello \xF0\x9F\xA6\x80");
    std::lock_guard lock(mutex_);
    EXPECT_EQ(seen_query_, "crab walk");
    EXPECT_EQ(seen_header_, "yes");
}

TEST_F(WinHttp, PostsTheBody)
{
    HttpRequest r = request("/echo");
    r.body = "{\"pet\":\"crab\"}";
    r.headers = {{"Content-Type", "application/json"}};
    HttpReply reply = client->post(r);
    EXPECT_EQ(reply.status, 201);
    EXPECT_EQ(reply.body, "got {\"pet\":\"crab\"}");
}

TEST_F(WinHttp, ReportsStatusesAsTheyAreWithoutFollowingRedirects)
{
    EXPECT_EQ(client->get(request("/nowhere")).status, 404);
    HttpReply moved = client->get(request("/moved"));
    EXPECT_EQ(moved.error, "");
    EXPECT_EQ(moved.status, 302);
}

TEST_F(WinHttp, RefusesABodyPastTheLimit)
{
    HttpRequest r = request("/big");
    r.max_body = 50000;
    HttpReply reply = client->get(r);
    EXPECT_NE(reply.error, "");
    EXPECT_EQ(reply.body, "");
    r.max_body = 100000;
    EXPECT_EQ(client->get(r).body.size(), 100000u);
}

TEST_F(WinHttp, FailsWithAReasonWhenNoAnswerComesInTime)
{
    if (under_wine())
        GTEST_SKIP() << "wine's WinHTTP waits for a slow reply past the receive time-out";
    HttpRequest slow = request("/slow");
    slow.timeout_s = 0.5;
    HttpReply late = client->get(slow);
    EXPECT_NE(late.error, "");
    EXPECT_EQ(late.status, 0);
}

TEST_F(WinHttp, FailsWithAReasonWithoutAServer)
{
    HttpRequest closed;
    closed.url = "http://127.0.0.1:9/"; // the discard port: nobody listens here
    closed.timeout_s = 3.0;
    EXPECT_NE(client->get(closed).error, "");
    closed.url = "not an address";
    EXPECT_NE(client->get(closed).error, "");
}

} // namespace
