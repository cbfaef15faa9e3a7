#include "pinchlet/menu.h"

#include <QCursor>
#include <QMenu>

#include <string>

#include "app/drawable_text.h"
#include "app/picture_window.h"
#include "core/lines.h"
#include "pinchlet/pinchlet.h"
#include "platform/process_integration.h"
#include "setup/mac_helper.h"

namespace {

// A label as the user reads it: a menu takes '&' for the mark of a keyboard shortcut, and
// measures its entries with its font, so an emoji the font reports absurd metrics for is left out.
QString menu_text(QMenu* menu, const std::string& label)
{
    menu->ensurePolished(); // its font is the system's menu font from here on
    return drawable_text(QString::fromStdString(label), menu->font()).replace('&', "&&");
}

// Runs a chosen entry's action once the menu's own handling of the choice has returned. An action
// may open a dialog whose event loop runs while it waits; had it run inside the menu's handler,
// the closed menu would be deleted in that loop under the handler still running on it.
void after_menu(Pinchlet& root, std::function<void()> action)
{
    guarded_once(root.pet.root, 0, "menu", [&root, action = std::move(action)] {
        action();
        // Whatever the entry set going is drawn at once, even by a pet whose tick was asleep.
        root.wake();
    });
}

void command(QMenu* menu, Pinchlet& root, const char* label, std::function<void()> action)
{
    QObject::connect(menu->addAction(menu_text(menu, label)), &QAction::triggered, menu,
                     [&root, action = std::move(action)] { after_menu(root, action); });
}

// A check item on a flag: choosing it flips the flag, then runs the action.
void check(QMenu* menu, Pinchlet& root, const char* label, bool& flag, std::function<void()> action)
{
    QAction* item = menu->addAction(menu_text(menu, label));
    item->setCheckable(true);
    item->setChecked(flag);
    QObject::connect(item, &QAction::toggled, menu, [&root, &flag, action = std::move(action)](bool on) {
        after_menu(root, [&flag, on, action] {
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

void add_command(QMenu* menu, Pinchlet& root, const char* label, std::function<void()> action)
{
    command(menu, root, label, std::move(action));
}

void add_choice(QMenu* menu, Pinchlet& root, const char* label, bool chosen, std::function<void()> action)
{
    QAction* item = menu->addAction(menu_text(menu, label));
    item->setCheckable(true);
    item->setChecked(chosen);
    QObject::connect(item, &QAction::triggered, menu,
                     [&root, action = std::move(action)] { after_menu(root, action); });
}

QMenu* build_menu(Pinchlet& root)
{
    auto* menu = new QMenu;
    menu->setTearOffEnabled(false);
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    add_pet_entries(menu, root);
    return menu;
}

void add_pet_entries(QMenu* menu, Pinchlet& root)
{
    Pet& pet = root.pet;
    command(menu, root, "Help me with my work (AI)", [&root] { root.brain.help_now(false); });
    command(menu, root, "Roast me (AI)", [&root] { root.brain.roast_now(); });
    command(menu, root, "Say something",
            [&root] { root.pet.wave(with_name(root.pet.world.rng.choice(NAGS), root.svc.ai.user_name)); });
    command(menu, root, "Go for a walk", [&root] { root.motion.start_wander(); });
    command(menu, root, "Play football ⚽", [&root] { root.football.play_football(); });
    if (root.critters.friend_)
        command(menu, root, "Dismiss Shelly", [&root] { root.critters.dismiss_friend(); });
    else
        command(menu, root, "Summon friend (Shelly)", [&root] { root.critters.summon_friend(); });
    menu->addSeparator();
    const auto save = [&pet] { pet.save_state(); };
    check(menu, root, "AI brain", pet.opt_brain, [&pet] {
        pet.brain_settled = true; // the user's own choice, keys or not
        pet.save_state();
    });
    check(menu, root, "Sounds", pet.opt_sounds, save);
    check(menu, root, "Gravity & window surfing", pet.opt_gravity, save);
    check(menu, root, "Pomodoro enforcer", pet.opt_pomo, [&root] { root.pomodoro.toggle_pomo(); });
    command(menu, root, "Set API key…", [&root] { root.set_api_key(); });
    if (auto helper = mac_helper(); helper && helper->facility_missing())
        command(menu, root, "Enable window surfing (install Mac helper)…",
                [&root, helper = *helper] { install_mac_helper(root.pet, root.svc.start_worker, helper); });
    command(menu, root, "Check for updates", [&root] { root.check_update(true); });
    menu->addSeparator();
    menu->addAction(menu_text(menu, commits_label(pet.commits())))->setEnabled(false);
    if (pet.state == PetState::napping)
        command(menu, root, "Wake up ☀️", [&root] { root.nap.wake_up(); });
    else
        command(menu, root, "Sleep 💤", [&root] { root.nap.go_sleep(); });
    command(menu, root, "Quit (close completely)", [&root] { root.quit(); });
}

void on_menu(Pinchlet& root)
{
    // The menu's grab takes the primary button's release from a drag under way.
    root.pointer.end_drag();
    popup_menu(build_menu(root), QCursor::pos());
}
