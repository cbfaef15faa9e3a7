#include "pinchlet/tray.h"

#include "app/cells_icon.h"
#include "app/guard.h"
#include "app/picture_window.h"
#include "core/saved_state.h"
#include "pinchlet/menu.h"
#include "pinchlet/pinchlet.h"
#include "pinchlet/size_menu.h"

Tray::Tray(Pinchlet& root) : root_(root)
{
    Pet& pet = root_.pet;
    // A pet the user sent away stays away after a restart, unless there is no tray to call it
    // back from.
    if (state_flag(pet.st, "hidden", false) && QSystemTrayIcon::isSystemTrayAvailable())
        pet.fullscreen.set_hidden(pet.root, true);
    menu.setTearOffEnabled(false);
    sizes.setTitle("Size");
    // Built afresh at each opening, like the crab's own menu.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [this] { guarded("tray_menu", [this] { fill_menu(); }); });
    fill_menu();
    icon.setContextMenu(&menu);
    QObject::connect(&icon, &QSystemTrayIcon::activated, &menu, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Trigger)
            return;
        guarded("tray", [this] { toggle(); });
        root_.wake();
    });
    refresh();
    icon.show();
}

bool Tray::hidden() const
{
    return root_.pet.fullscreen.hidden();
}

void Tray::set_hidden(bool hidden)
{
    Pet& pet = root_.pet;
    pet.fullscreen.set_hidden(pet.root, hidden);
    pet.st["hidden"] = hidden;
    pet.save_state();
    refresh();
}

void Tray::bring_back()
{
    Pet& pet = root_.pet;
    const Monitor& primary = pet.screens.primary();
    pet.x = primary.left + (primary.width - pet.size.width()) / 2;
    pet.y = pet.size.top_for(primary.ground());
    pet.vx = pet.vy = 0.0;
    pet.target_x.reset();
    pet.glide_target.reset();
    pet.glide_then = nullptr;
    pet.support = Support::ground();
    pet._landed();
    pet.place();
    pet.move_bubble();
    set_hidden(false);
}

void Tray::fill_menu()
{
    menu.clear();
    if (hidden())
        add_command(&menu, root_, "Show Pinchlet", [this] { set_hidden(false); });
    else
        add_command(&menu, root_, "Hide Pinchlet", [this] { set_hidden(true); });
    add_command(&menu, root_, "Bring Pinchlet back", [this] { bring_back(); });
    fill_size_menu(&sizes, root_);
    menu.addMenu(&sizes);
    menu.addSeparator();
    add_pet_entries(&menu, root_);
}

void Tray::refresh()
{
    const Pet& pet = root_.pet;
    const bool asleep = pet.state == PetState::sleeping || pet.state == PetState::napping;
    const Look look{asleep ? &SLEEP : &IDLE, pet.sulking, pet.commits() >= CROWN_AT};
    if (shown_ != look) {
        shown_ = look;
        SpriteGrid rows = look.crowned ? CROWN : SpriteGrid{};
        rows.insert(rows.end(), look.grid->begin(), look.grid->end());
        icon.setIcon(cells_icon(rows, pet.palette()));
    }
    QString tooltip =
        QString("Pinchlet: %1").arg(QString::fromUtf8(state_name(pet.state).data(), state_name(pet.state).size()));
    if (hidden())
        tooltip += " (hidden)";
    if (tooltip != tooltip_) {
        tooltip_ = tooltip;
        icon.setToolTip(tooltip);
    }
}
