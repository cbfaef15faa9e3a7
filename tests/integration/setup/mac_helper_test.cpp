#include <gtest/gtest.h>

#include <algorithm>

#include "core/error_log.h"
#include "temp_dir.h"
#include "setup/mac_helper.h"

namespace {

// The installer is a real child process: a script that notes each run and then does what its
// first word says, "retry-ok" succeeding only when given the retry option.
constexpr const char* INSTALLER = R"(echo "$*" >> "$(dirname "$0")/runs.txt"
case "$1:$2" in
  ok:*|retry-ok:--retry) exit 0 ;;
  hang:*) exec sleep 30 ;;
  *) exit 3 ;;
esac
)";

const std::string BY_HAND = "type-this --now";
const std::string FAILED = "Couldn't install the Mac helper 😿 Run this in Terminal, then start me again: " + BY_HAND;

struct Case {
    const char* mode;
    bool facility_back; // what looking afresh finds
    std::string said;
    const char* runs;
    int logged; // "mac_helper" entries in the log
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.mode;
}

class MacHelperInstall : public ::testing::TestWithParam<Case> {
protected:
    MacHelperInstall() { set_log_file(dir / "pinchlet.log"); }
    ~MacHelperInstall() override { set_log_file({}); }

    HelperInstaller installer(const std::string& mode) const
    {
        return {{"/bin/sh", dir.write("install.sh", INSTALLER).string(), mode}, "--retry", BY_HAND};
    }

    int logged() const
    {
        const std::string log = dir.read("pinchlet.log");
        int n = 0;
        for (auto at = log.find("mac_helper"); at != std::string::npos; at = log.find("mac_helper", at + 1))
            ++n;
        return n;
    }

    TempDir dir;
};

TEST_P(MacHelperInstall, TriesTwiceThenSaysHowItWent)
{
    const Case& c = GetParam();
    int reloads = 0;
    const std::string said = install_helper(installer(c.mode), 0.5, [&] {
        ++reloads;
        return c.facility_back;
    });
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(dir.read("runs.txt"), c.runs);
    EXPECT_EQ(logged(), c.logged);
    EXPECT_EQ(reloads, said == FAILED ? 0 : 1) << "the facility is looked for afresh only after an install";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, MacHelperInstall,
                         ::testing::Values(Case{"ok", true, HELPER_ON, "ok\n", 0},
                                           Case{"ok", false, HELPER_NEEDS_RESTART, "ok\n", 0},
                                           Case{"retry-ok", true, HELPER_ON, "retry-ok\nretry-ok --retry\n", 0},
                                           // A plain failing exit is not logged; a run out of time is, each time.
                                           Case{"fail", true, FAILED, "fail\nfail --retry\n", 0},
                                           Case{"hang", true, FAILED, "hang\nhang --retry\n", 2}),
                         [](const auto& param_info) {
                             std::string name = std::string(param_info.param.mode)
                                 + (param_info.param.facility_back ? "_found" : "_missing");
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST_F(MacHelperInstall, InstallerThatCannotStartIsLoggedAndNamedForTheUser)
{
    const HelperInstaller missing{{(dir / "no-such-installer").string()}, "--retry", BY_HAND};
    EXPECT_EQ(install_helper(missing, 1.0, [] { return true; }), FAILED);
    EXPECT_EQ(logged(), 2);
}

} // namespace
