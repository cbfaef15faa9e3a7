// The crab's size changed while it runs.
#include "app/pet.h"

#include <utility>

#include "app/picture_window.h"

void Pet::set_size(CrabSize to)
{
    st["size"] = to.factor();
    if (to != size) {
        // Its feet and its centre line stay, and so do those of where it is heading.
        const double dx = (size.width() - to.width()) / 2.0;
        const double dy = size.height() - to.height();
        size = to;
        x += dx;
        y += dy;
        if (target_x)
            *target_x += dx;
        if (glide_target)
            glide_target = std::pair{glide_target->first + dx, glide_target->second + dy};
        root->set_picture_size(size.width(), size.height());
        keep_inside();
        if (const auto drawn = std::exchange(last_drawn, std::nullopt))
            draw(*drawn->grid);
    }
    save_state();
}
