#pragma once

#include <functional>

class Pinchlet;
class QMenu;

// The pop-up menu on the pet, built afresh at each opening so that its changing entries show the
// pet's situation at that moment. A chosen entry's action runs guarded, once the menu has
// returned from the choice (so an action may open a dialog); the menu deletes itself once it has
// closed.
QMenu* build_menu(Pinchlet& root);
// The pet's entries, in their order, added to a menu of someone else's (the tray's).
void add_pet_entries(QMenu* menu, Pinchlet& root);
// A command entry whose action runs as the pet's entries run theirs.
void add_command(QMenu* menu, Pinchlet& root, const char* label, std::function<void()> action);
// A check entry, checked when `chosen`, whose action runs as the pet's entries run theirs.
void add_choice(QMenu* menu, Pinchlet& root, const char* label, bool chosen, std::function<void()> action);
// Builds the menu and pops it up at the pointer.
void on_menu(Pinchlet& root);
