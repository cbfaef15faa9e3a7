#include "behaviours/commit_tracker.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "app/picture_window.h"
#include "behaviours/reflog_tail.h"
#include "core/file_times.h"
#include "core/sprites.h"

namespace {

constexpr int CONFETTI_PIECES = 14;
constexpr double CONFETTI_LIFE = 1.8;
const std::vector<std::string> CONFETTI_COLORS = {BODY, GOLD, LIGHT, "#6A9B5E", "#5E7A9B"};

std::uintmax_t size_of(const std::filesystem::path& file)
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    return ec ? 0 : size;
}

} // namespace

CommitTracker::CommitTracker(Pet& pet, std::vector<std::filesystem::path> git_logs)
    : GIT_LOGS(std::move(git_logs)), pet_(pet)
{
    // Commits made while the program was not running are not counted.
    for (const auto& path : GIT_LOGS) {
        const auto file = resolve_reflog(path);
        git_mtimes[path] = mtime(file);
        git_offsets[path] = size_of(file);
    }
}

CommitTracker::~CommitTracker()
{
    for (auto& piece : confetti)
        delete piece.top.data();
}

void CommitTracker::_poll_git()
{
    for (const auto& path : GIT_LOGS) {
        const auto file = resolve_reflog(path);
        const double m = mtime(file);
        if (!(m > git_mtimes[path]))
            continue;
        git_mtimes[path] = m;
        if (!read_reflog_tail(file, git_offsets[path]))
            continue;
        pet_.st["commits"] = pet_.commits() + 1;
        pet_.save_state();
        pet_.last_drawn.reset();
        celebrate();
        return;
    }
}

void CommitTracker::celebrate()
{
    const long long n = pet_.commits();
    pet_.wave(n == CROWN_AT ? "COMMIT #" + std::to_string(n) + "!!! I have EARNED MY CROWN. Bow. 👑"
                            : "SHIPPED!! Commit #" + std::to_string(n) + "! Confetti protocol engaged. 🎉");
    pet_.happiness = std::min(100, pet_.happiness + 10);
    pet_.beep(523, 70);
    pet_.beep(659, 70);
    pet_.beep(784, 110);
    for (int i = 0; i < CONFETTI_PIECES; ++i)
        add_confetti();
    pet_.publish_event("commit");
}

void CommitTracker::add_confetti()
{
    Rng& rng = pet_.world.rng;
    const int size = rng.randint(6, 11);
    const std::string& colour = rng.choice(CONFETTI_COLORS);
    Confetti piece{};
    piece.x = pet_.size.centre_x(pet_.x) + rng.uniform(-30, 30);
    piece.y = pet_.y + rng.uniform(-20, 10);
    piece.vx = rng.uniform(-4, 4);
    piece.vy = rng.uniform(-9, -3);
    piece.until = pet_.now() + CONFETTI_LIFE;
    piece.top = new PictureWindow(pet_.root, size, size, PictureWindow::Clicks::pass_through);
    piece.top->show_cells({"o"}, {{'o', colour}}, size);
    pet_.fullscreen.move(piece.top, static_cast<int>(piece.x), static_cast<int>(piece.y));
    piece.top->show();
    confetti.push_back(piece);
}

void CommitTracker::on_tick(double now)
{
    std::erase_if(confetti, [this, now](Confetti& piece) {
        piece.y += piece.vy;
        piece.x += piece.vx;
        piece.vy += 0.8;
        if (now > piece.until || !piece.top) {
            delete piece.top.data();
            return true;
        }
        pet_.fullscreen.move(piece.top, static_cast<int>(piece.x), static_cast<int>(piece.y));
        return false;
    });
}
