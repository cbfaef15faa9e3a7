// A newer version on the product site (a local server here): 12 s after start the update dialog
// comes up in front; "Postpone" silences the check for a day, "Update now" sends the browser to
// the download page (a stand-in xdg-open records the address).
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>

#include <nlohmann/json.hpp>

#include "dialogs.h"
#include "fake_site.h"
#include "pet_process.h"

using namespace std::chrono_literals;

namespace {

constexpr const char* TITLE = "Pinchlet — update available";

class UpdateDialogTest : public xdesk::XDesktopTest {
protected:
    UpdateDialogTest() : pet(nlohmann::json{{"name", "Tester"}, {"site_url", site.url()}}.dump())
    {
        site.answer(
            "/version.json",
            {200, nlohmann::json{{"version", "9.9"}, {"notes", "Sharper claws"}, {"url", site.url() + "/get"}}.dump()});
        // The browser: a stand-in first on PATH that records what it was asked to open.
        const auto xdg_open =
            bin.write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$(dirname \"$0\")/opened.txt\"\n");
        chmod(xdg_open.c_str(), 0755);
        setenv("PATH", (bin.path().string() + ":" + std::getenv("PATH")).c_str(), 1);
    }

    // Starts the pet and waits for the dialog, checking that it comes up in front with the focus.
    std::string dialog()
    {
        pet.start();
        const std::string id = e2e::wait_dialog(TITLE, 20s);
        if (id.empty())
            return id;
        EXPECT_TRUE(e2e::framed(id));
        EXPECT_TRUE(e2e::kept_above(id)) << "above the pet";
        EXPECT_TRUE(e2e::eventually(3s, [&] { return e2e::focused_window() == id; })) << "it has the focus";
        return id;
    }

    FakeSite site;
    TempDir bin;
    e2e::PetProcess pet;
};

} // namespace

TEST_F(UpdateDialogTest, PostponeSilencesTheCheckForADay)
{
    ASSERT_FALSE(dialog().empty());
    e2e::keys({"Tab", "space"}); // from "Update now" to "Postpone", pressed
    double snooze = 0;
    EXPECT_TRUE(e2e::eventually(5s, [&] {
        const auto st = nlohmann::json::parse(pet.dir().read("state.json"), nullptr, false);
        snooze = st.is_object() && st.contains("update_snooze") ? st["update_snooze"].get<double>() : 0.0;
        return snooze > 0;
    }));
    EXPECT_NEAR(snooze, static_cast<double>(std::time(nullptr)) + 86400, 30);
    EXPECT_TRUE(e2e::eventually(3s, [] { return e2e::wait_dialog(TITLE, 0ms).empty(); })) << "the dialog closed";
    EXPECT_FALSE(std::filesystem::exists(bin / "opened.txt"));
}

TEST_F(UpdateDialogTest, UpdateNowOpensTheDownloadPage)
{
    ASSERT_FALSE(dialog().empty());
    e2e::keys({"Return"}); // "Update now", the default button
    EXPECT_TRUE(e2e::eventually(5s, [&] { return bin.read("opened.txt") == site.url() + "/get\n"; }))
        << bin.read("opened.txt");
    EXPECT_TRUE(e2e::wait_dialog(TITLE, 0ms).empty());
    EXPECT_FALSE(std::filesystem::exists(pet.dir() / "state.json")
                 && pet.dir().read("state.json").find("update_snooze") != std::string::npos);
}
