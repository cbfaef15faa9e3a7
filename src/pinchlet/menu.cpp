#include "pinchlet/menu.h"

#include <QCursor>
#include <QMenu>

#include <string>

#include "core/lines.h"
#include "pinchlet/pinchlet.h"
#include "platform/process_integration.h"
#include "update/mac_helper.h"

namespace {

// A label as the user reads it: a menu takes '&' for the mark of a keyboard shortcut.
QString menu_text(const std::string& label)
{
    return QString::fromStdString(label).replace('&', "&&");
}

void command(QMenu* menu, const char* label, std::function<void()> action)
{
    QObject::connect(menu->addAction(menu_text(label)), &QAction::triggered, menu,
                     [action = std::move(action)] { guarded("menu", action); });
}

// A check item on a flag: choosing it flips the flag, then runs the action.
void check(QMenu* menu, const char* label, bool& flag, std::function<void()> action)
{
    QAction* item = menu->addAction(menu_text(label));
    item->setCheckable(true);
    item->setChecked(flag);
    QObject::connect(item, &QAction::toggled, menu, [&flag, action = std::move(action)](bool on) {
        guarded("menu", [&] {
            flag = on;
            action();
        });
    });
}

std::string commits_label(long long n)
{
    return "Commits shipped: " + std::to_string(n) + (n >= CROWN_AT ? " 👑" : "");
}

} // namespace

QMenu* build_menu(Pinchlet& root)
{
    Pet& pet = root.pet;
    auto* menu = new QMenu;
    menu->setTearOffEnabled(false);
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    // Whatever an entry set going is drawn at once, even by a pet whose tick was asleep.
    QObject::connect(menu, &QMenu::triggered, menu, [&root] { root.wake(); });

    command(menu, "Help me with my work (AI)", [&root] { root.brain.help_now(false); });
    command(menu, "Roast me (AI)", [&root] { root.brain.roast_now(); });
    command(menu, "Say something",
            [&root] { root.pet.wave(with_name(root.pet.world.rng.choice(NAGS), root.svc.ai.user_name)); });
    command(menu, "Go for a walk", [&root] { root.motion.start_wander(); });
    command(menu, "Play football ⚽", [&root] { root.football.play_football(); });
    if (root.critters.friend_)
        command(menu, "Dismiss Shelly", [&root] { root.critters.dismiss_friend(); });
    else
        command(menu, "Summon friend (Shelly)", [&root] { root.critters.summon_friend(); });
    menu->addSeparator();
    const auto save = [&pet] { pet.save_state(); };
    check(menu, "AI brain", pet.opt_brain, save);
    check(menu, "Sounds", pet.opt_sounds, save);
    check(menu, "Gravity & window surfing", pet.opt_gravity, save);
    check(menu, "Pomodoro enforcer", pet.opt_pomo, [&root] { root.pomodoro.toggle_pomo(); });
    menu->addSeparator();
    command(menu, "Set API key…", [&root] { root.set_api_key(); });
    if (auto helper = mac_helper(); helper && helper->facility_missing())
        command(menu, "Enable window surfing (install Mac helper)…",
                [&root, helper = *helper] { install_mac_helper(root.pet, root.svc.start_worker, helper); });
    command(menu, "Check for updates", [&root] { root.check_update(true); });
    menu->addAction(menu_text(commits_label(pet.commits())))->setEnabled(false);
    if (pet.state == PetState::napping)
        command(menu, "Wake up ☀️", [&root] { root.nap.wake_up(); });
    else
        command(menu, "Sleep 💤", [&root] { root.nap.go_sleep(); });
    command(menu, "Quit (close completely)", [&root] { root.quit(); });
    return menu;
}

void on_menu(Pinchlet& root)
{
    build_menu(root)->popup(QCursor::pos());
}
