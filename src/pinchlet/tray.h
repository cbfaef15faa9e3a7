#pragma once

#include <QMenu>
#include <QString>
#include <QSystemTrayIcon>

#include <optional>

#include "core/sprites.h"

class Pinchlet;

// The pet's icon in the system tray (a StatusNotifierItem where a host listens on the session bus,
// the XEmbed tray otherwise, the notification area or the menu bar elsewhere): the way to the pet
// when the crab is out of sight. The icon is the crab's own picture; its tooltip says the pet's
// name and state; a left click sends the crab away or calls it back; its menu holds that, a call
// back to the primary monitor, the crab's size, then every entry of the crab's own menu. Where no
// tray exists the icon simply never shows. It wakes the program for nothing: it is redrawn only when what it
// shows has changed (refresh, called after each tick). GUI thread only.
class Tray {
public:
    explicit Tray(Pinchlet& root);
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    // The icon and the tooltip, brought up to date where the pet has changed.
    void refresh();

    // "Hide Pinchlet" and "Show Pinchlet": every window of the pet leaves the screens, and the pet
    // keeps quiet and still, as under a fullscreen window, until it is shown again. Saved as
    // "hidden" in state.json.
    void set_hidden(bool hidden);
    void toggle() { set_hidden(!hidden()); }
    bool hidden() const;
    // "Bring Pinchlet back": the crab stands at the bottom centre of the primary monitor, shown.
    void bring_back();

    QMenu menu;
    QMenu sizes; // "Size", kept: the menu's clearing at each opening takes only its entry out
    QSystemTrayIcon icon;

private:
    void fill_menu();

    struct Look {
        const SpriteGrid* grid;
        bool sulking;
        bool crowned;
        bool operator==(const Look&) const = default;
    };
    Pinchlet& root_;
    std::optional<Look> shown_;
    QString tooltip_;
};
