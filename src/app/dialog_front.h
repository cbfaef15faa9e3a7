#pragma once

class QWidget;

// Keeps a dialog or menu of the pet's own in front of the pet's windows (which stay on top of
// everything else) for as long as it is open: once it is up, every window of the pet goes behind it, and so
// does each one that shows meanwhile (a bubble, a critter, confetti). Call it for a dialog about
// to be shown; it costs nothing once the dialog has gone. GUI thread only.
void keep_in_front_of_pet(QWidget& dialog);
