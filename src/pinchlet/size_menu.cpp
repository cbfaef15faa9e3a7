#include "pinchlet/size_menu.h"

#include <QMenu>

#include <array>
#include <utility>

#include "pinchlet/menu.h"
#include "pinchlet/pinchlet.h"

void fill_size_menu(QMenu* menu, Pinchlet& root)
{
    static constexpr std::array<std::pair<const char*, int>, 3> SIZES = {{{"Small", 1}, {"Medium", 2}, {"Large", 3}}};
    menu->clear();
    for (const auto& [label, times] : SIZES) {
        const CrabSize size = *CrabSize::times(times);
        add_choice(menu, root, label, root.pet.size == size, [&root, size] { root.pet.set_size(size); });
    }
}
