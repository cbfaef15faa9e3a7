// Files that are not what they should be do not hold the pet up: with a FIFO where the
// companion's file belongs and a huge ".git" file in a watched repository, it keeps rewriting its
// own companion file (its heartbeat) past the commit tracker's polls, and quits in order on SIGTERM.
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "pet_process.h"

using namespace std::chrono_literals;

namespace {

double unix_now()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The "ts" of the pet's companion file, or nothing while it is missing or half there.
std::optional<double> written_at(const std::filesystem::path& file)
{
    std::ifstream in(file);
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("ts") || !doc["ts"].is_number())
        return std::nullopt;
    return doc["ts"].get<double>();
}

} // namespace

class StuckFilesTest : public xdesk::XDesktopTest { };

TEST_F(StuckFilesTest, AFifoCompanionFileAndAHugeGitFileLeaveTheHeartbeatGoing)
{
    TempDir repo;
    const auto dot_git = repo.write(".git", "gitdir: ../elsewhere/.git");
    std::filesystem::resize_file(dot_git, 64u << 20); // 64 MB without a line break, mostly holes
    e2e::PetProcess pet("{\n \"name\": \"Tester\",\n \"watch_repos\": [\n  \"" + repo.path().string() + "\"\n ]\n}");
    const auto hers = pet.dir() / "couple_bimsy.json";
    ASSERT_EQ(::mkfifo(hers.c_str(), 0600), 0);
    const double started = unix_now();
    pet.start();
    ASSERT_TRUE(e2e::wait_main_window(30s));

    // The exchange runs every 1.5 s from 5 s on, and the commit tracker every 20 s from 20 s on:
    // a few rewrites after 25 s show that neither the FIFO nor the ".git" file held the pet.
    const auto mine = pet.dir() / "couple_pinchlet.json";
    std::set<double> beats;
    EXPECT_TRUE(e2e::eventually(120s,
                                [&] {
                                    if (const auto ts = written_at(mine); ts && *ts > started + 25)
                                        beats.insert(*ts);
                                    return beats.size() >= 4;
                                }))
        << "rewritten " << beats.size() << " times after the first poll of the repository";

    kill(pet.pid(), SIGTERM);
    EXPECT_EQ(pet.wait_exit(10s), 0);
    EXPECT_TRUE(std::filesystem::is_fifo(hers)) << "the FIFO is left as it was";
    EXPECT_EQ(std::filesystem::file_size(dot_git), 64u << 20);
}
