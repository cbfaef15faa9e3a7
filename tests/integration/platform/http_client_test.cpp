// The system's HTTP client against a local server.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "fake_site.h"
#include "platform/http_client.h"

namespace {

// Whether a library whose file name holds `name` is mapped into this process.
bool mapped(const std::string& name)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(name) != std::string::npos)
            return true;
    return false;
}

// Requests are made by a child process: libcurl and the TLS libraries behind it (several
// megabytes that would stay resident) are never loaded into the program, and every reply comes
// back whole, whatever bytes its body holds, with its status and the headers sent.
TEST(HttpClient, RequestsLeaveNoNetworkLibraryInTheProgram)
{
    FakeSite site;
    std::string every_byte;
    for (int i = 0; i < 256 * 64; ++i)
        every_byte += static_cast<char>(i % 256);
    site.answer("/bytes", {200, every_byte});
    site.answer("/gone", {410, "gone"});
    const auto http = make_http_client();
    for (int round = 0; round < 3; ++round) {
        const HttpReply bytes = http->get({site.url() + "/bytes", {{"X-Round", std::to_string(round)}}, {}});
        EXPECT_EQ(bytes.error, "");
        EXPECT_EQ(bytes.status, 200);
        EXPECT_EQ(bytes.body, every_byte);
        const HttpReply gone = http->get({site.url() + "/gone", {}, {}});
        EXPECT_EQ(gone.status, 410);
        EXPECT_EQ(gone.body, "gone");
    }
    const HttpReply missing = http->get({"http://127.0.0.1:9/nothing-listens", {}, {}, 5.0});
    EXPECT_NE(missing.error, "");
    ASSERT_EQ(site.requests().size(), 6u);
    EXPECT_EQ(site.requests()[4].headers.at("X-Round"), "2");
    // (OpenSSL is in this test program for the local server's sake.)
    for (const char* library : {"libcurl", "libgnutls", "librtmp", "libssh2"})
        EXPECT_FALSE(mapped(library)) << library;
}

} // namespace
