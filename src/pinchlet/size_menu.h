#pragma once

class Pinchlet;
class QMenu;

// The entries of the "Size" menu, "Small", "Medium" and "Large" (the crab at 1, 2 and 3 times its
// cells), with the crab's size checked. A choice resizes the crab at once and is saved.
void fill_size_menu(QMenu* menu, Pinchlet& root);
