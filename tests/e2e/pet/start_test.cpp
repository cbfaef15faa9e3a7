#include <QColor>
#include <QImage>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <regex>

extern char** environ;

#include "core/crab_size.h"
#include "core/sprites.h"
#include "dialogs.h"
#include "pet_process.h"

using namespace std::chrono_literals;

namespace {
// The pixels of the pet's 72 x 56 window, `ratio` device pixels to one of its own, that a list
// of rectangles covers.
std::vector<bool> covered(const std::vector<xdesk::Rect>& rects, int ratio)
{
    const int w = 72 * ratio, h = 56 * ratio;
    std::vector<bool> mask(static_cast<std::size_t>(w * h));
    for (const auto& r : rects)
        for (int y = std::max(0, r.y); y < std::min(h, r.y + r.height); ++y)
            for (int x = std::max(0, r.x); x < std::min(w, r.x + r.width); ++x)
                mask[static_cast<std::size_t>(y * w + x)] = true;
    return mask;
}

// The idle crab as the pet draws it before its greeting: shaped to IDLE's 23 row runs (the X
// server keeps a shape as a region and hands back its own banding of it, so the pixels covered
// are compared), and on screen in its colours with nothing of the dark window background.
void expect_idle_crab(const e2e::PetProcess& pet, const e2e::Window& window, int ratio)
{
    std::vector<xdesk::Rect> expected;
    for (const ShapeRect& r : sprite_cells::_grid_rects(IDLE, CELL_PX * ratio))
        expected.push_back({r.x, r.y + CROWN_ROWS * CELL_PX * ratio, r.w, r.h});
    EXPECT_EQ(expected.size(), 23u);
    EXPECT_EQ(covered(e2e::shape_of(window.id), ratio), covered(expected, ratio));

    const auto shot = pet.dir() / "screen.png";
    const xdesk::Rect& at = window.rect;
    xdesk::capture({"import", "-window", "root", "-crop",
                    std::to_string(at.width) + "x" + std::to_string(at.height) + "+" + std::to_string(at.x) + "+"
                        + std::to_string(at.y),
                    shot.string()});
    QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull());
    int body = 0;
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px) {
            const QColor c = image.pixelColor(px, py);
            EXPECT_NE(c, QColor("#1d1c1a")) << "dark background at " << px << "," << py;
            body += c == QColor(QString::fromStdString(BODY));
        }
    EXPECT_GT(body, 500 * ratio * ratio) << "the crab's shell shows";
}

// The pet copied into pet.dir(), started as a user would start it from a shell: standard input
// from `input` (a terminal, or /dev/null), standard output and error appended to `output`, in this
// environment less the variables named in `unset` and with `set` added. Ended when it goes.
class UserStart {
public:
    UserStart(const e2e::PetProcess& pet, const std::string& input, const std::filesystem::path& output,
              const std::vector<std::string>& unset, const std::vector<std::string>& set)
    {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            bool keep = true;
            for (const std::string& name : unset)
                keep = keep && entry.rfind(name + "=", 0) != 0;
            if (keep)
                env.push_back(entry);
        }
        env.insert(env.end(), set.begin(), set.end());
        std::vector<char*> envp;
        for (auto& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        const std::string program = (pet.dir() / "pinchlet").string();
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDWR, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID); // its own session, as a shell's job
        if (posix_spawn(&pid_, program.c_str(), &actions, &attr, argv, envp.data()) != 0)
            pid_ = -1;
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~UserStart()
    {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    UserStart(const UserStart&) = delete;
    UserStart& operator=(const UserStart&) = delete;

    // Its exit status once it has ended within `limit`.
    std::optional<int> wait_exit(std::chrono::milliseconds limit)
    {
        std::optional<int> status;
        e2e::eventually(limit, [&] {
            int raw = 0;
            if (pid_ > 0 && waitpid(pid_, &raw, WNOHANG) == pid_) {
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                pid_ = -1;
            }
            return status.has_value();
        });
        return status;
    }

private:
    pid_t pid_ = -1;
};

// A pseudo-terminal for the length of a test: what a user's terminal window gives a shell.
class Terminal {
public:
    Terminal() : master_(posix_openpt(O_RDWR | O_NOCTTY))
    {
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            name_ = ptsname(master_);
    }
    ~Terminal()
    {
        if (master_ >= 0)
            close(master_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    const std::string& name() const { return name_; }

private:
    int master_;
    std::string name_;
};

} // namespace

class StartTest : public xdesk::XDesktopTest { };

TEST_F(StartTest, ShapedCrabAtTheBottomCentre)
{
    e2e::PetProcess pet;
    pet.start();
    const auto window = e2e::wait_main_window(30s);
    ASSERT_TRUE(window) << "no window titled pinchlet-pet";
    EXPECT_EQ(window->rect, (xdesk::Rect{960, 944, 72, 56})) << "1920x1080: x = 960, y = 1080 - 80 - 56";
    EXPECT_TRUE(e2e::override_redirect(window->id));
    expect_idle_crab(pet, *window, 1); // before the greeting, at 0.9 s
    EXPECT_TRUE(pet.running());
}

// On a high-density screen (the toolkit's scale 2) the pet lives in the toolkit's pixels: its
// place is the same, and the crab is drawn and shaped at 8 device pixels per cell.
TEST_F(StartTest, OnADoubleDensityScreenTheCrabIsDrawnAtTwiceItsSize)
{
    e2e::PetProcess pet;
    ::setenv("QT_SCALE_FACTOR", "2", 1);
    pet.start();
    ::unsetenv("QT_SCALE_FACTOR");
    const auto window = e2e::wait_main_window(30s, 2);
    ASSERT_TRUE(window) << "no window titled pinchlet-pet";
    EXPECT_EQ(window->rect, (xdesk::Rect{960, 808, 144, 112}))
        << "960x540 of the toolkit's pixels: x = 480, y = 540 - 80 - 56, each 2 device pixels";
    expect_idle_crab(pet, *window, 2);
    EXPECT_TRUE(pet.running());
}

TEST_F(StartTest, SecondInstanceEndsQuietly)
{
    e2e::PetProcess first;
    first.start();
    ASSERT_TRUE(e2e::wait_main_window(30s));
    e2e::PetProcess second;
    second.start();
    EXPECT_EQ(second.wait_exit(1s), 0);
    EXPECT_EQ(e2e::pet_windows().size(), first.running() ? e2e::pet_windows().size() : 0u);
    int mains = 0;
    for (const auto& w : e2e::pet_windows())
        mains += w.rect.width == CrabSize().width() && w.rect.height == CrabSize().height();
    EXPECT_EQ(mains, 1) << "the second instance mapped no window";
}

TEST_F(StartTest, SecondStartFromATerminalSaysWhyThere)
{
    e2e::PetProcess first;
    first.start();
    ASSERT_TRUE(e2e::wait_main_window(30s));

    // A development build started from a terminal would leave it: it says why it ends before.
    e2e::PetProcess second;
    Terminal terminal;
    ASSERT_FALSE(terminal.name().empty());
    UserStart start(second, terminal.name(), second.dir() / "said.txt",
                    {"PINCHLET_DETACHED", "DBUS_SESSION_BUS_ADDRESS"},
                    {"DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"});
    EXPECT_EQ(start.wait_exit(30s), 0);
    const std::string said = second.dir().read("said.txt");
    EXPECT_TRUE(said.starts_with("pinchlet: not starting: 127.0.0.1 port 47821 is taken (")) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "that line alone: " << said;
    EXPECT_EQ(second.dir().read("pinchlet.log"), "") << "said on the terminal, not in the log";
    EXPECT_TRUE(first.running());
}

TEST_F(StartTest, TheToolkitsWordsInTheLogOfADetachedRunAreTaggedAndTheLogIsPrivate)
{
    // Run as the copy that left its terminal runs: marked, its output appended to the log, and
    // here without XDG_RUNTIME_DIR, which the toolkit warns about at start-up.
    e2e::PetProcess pet;
    const auto log = pet.dir() / "pinchlet.log";
    pet.dir().write("pinchlet.log", "");
    chmod(log.c_str(), 0644);
    UserStart start(pet, "/dev/null", log, {"XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"},
                    {"PINCHLET_DETACHED=1", "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"});
    ASSERT_TRUE(e2e::wait_main_window(30s));
    struct stat info { };
    ASSERT_EQ(stat(log.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Every line belongs to a whole entry; the toolkit's are tagged "qt" and name what they are.
    const std::string text = pet.dir().read("pinchlet.log");
    const std::regex entry(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] ([^\n]+)\n((?:[^\n]+\n)+)\n)");
    std::size_t covered = 0;
    int toolkit = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it) {
        EXPECT_EQ(static_cast<std::size_t>(it->position()), covered) << text;
        covered = static_cast<std::size_t>(it->position() + it->length());
        if ((*it)[2].str().find("XDG_RUNTIME_DIR") != std::string::npos) {
            EXPECT_EQ((*it)[1].str(), "qt");
            EXPECT_EQ((*it)[2].str().rfind("warning: ", 0), 0u) << (*it)[2];
            ++toolkit;
        }
    }
    EXPECT_EQ(covered, text.size()) << text;
    EXPECT_EQ(toolkit, 1) << text;
}

TEST_F(StartTest, BrokenFilesStartWithDefaults)
{
    const std::string garbage(10 * 1024 * 1024, '\x9c');
    const std::pair<std::string, std::string> cases[] = {
        {"{\"name\": \"\xff\xfe\"}", "{\"sounds\": tru"},
        {"[1, 2, 3]", "\"just a string\""},
        {garbage, garbage},
        {"{\"name\": 42, \"watch_repos\": \"nope\"}", "{\"gravity\": \"yes\", \"commits\": [1]}"},
    };
    for (const auto& [config, state] : cases) {
        e2e::PetProcess pet(config);
        pet.dir().write("state.json", state);
        pet.start();
        // No usable name: the setup asks for one. Each of its three dialogs is dismissed.
        std::string dialog;
        for (int i = 0; i < 3; ++i) {
            dialog = e2e::wait_dialog("Pinchlet setup", 5s, dialog);
            ASSERT_FALSE(dialog.empty()) << "setup dialog " << i;
            e2e::keys({"Escape"});
        }
        EXPECT_TRUE(e2e::wait_main_window(30s)) << "the pet starts with defaults";
        EXPECT_TRUE(pet.running());
        EXPECT_EQ(pet.dir().read("state.json"), state) << "nothing is rewritten at start";
        // The name is saved; a config.json that could not be read is kept aside, not overwritten.
        EXPECT_NE(pet.dir().read("config.json").find("\"name\": \"friend\""), std::string::npos);
        const bool readable = config.rfind("{\"name\": 42", 0) == 0; // an object, wrong types only
        EXPECT_EQ(pet.dir().read("config.json.bad"), readable ? "" : config);
    }
}
