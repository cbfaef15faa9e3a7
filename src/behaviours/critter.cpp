#include "behaviours/critter.h"

#include <QString>

#include "app/bubble.h"
#include "app/picture_window.h"
#include "core/utf8_text.h"

namespace {

Bubble::Style critter_style()
{
    QFont font("Segoe UI");
    font.setPointSize(8);
    font.setBold(true);
    return {QColor("#FAF9F5"), QColor("#3D3929"), font, 180, QMargins(7, 4, 7, 4)};
}

} // namespace

Critter::Critter(Pet& pet, int scale_, const Palette& palette_, int speed) : scale(scale_), palette(palette_), pet_(pet)
{
    walk.w = GRID_W * scale;
    walk.h = (GRID_H - CROWN_ROWS) * scale;
    walk.speed = speed;
    top = new PictureWindow(pet.root, walk.w, walk.h, PictureWindow::Clicks::pass_through);
    // Born on the pet's monitor, where it then roams.
    const Monitor& on = pet.monitor();
    walk.x = pet.world.rng.randint(on.left, on.right() - walk.w);
    walk.y = pet.world.rng.randint(on.top + 60, on.ground() - walk.h);
    place();
    draw(IDLE);
    top->show();
}

Critter::~Critter()
{
    destroy();
}

void Critter::draw(const SpriteGrid& grid)
{
    if (top)
        top->show_cells(grid, palette, scale);
}

void Critter::place()
{
    if (top)
        pet_.fullscreen.move(top, static_cast<int>(walk.x), static_cast<int>(walk.y));
}

void Critter::say(const std::string& text, double secs)
{
    if (pet_.fullscreen.away())
        return; // a fullscreen window has the screen: the line is dropped
    close_bubble();
    bubble = new Bubble(top, QString::fromStdString(clean_shown_text(text)), critter_style());
    bubble->limit_height(monitor().height);
    const auto [bx, by] = critter_bubble_pos(walk.x, walk.y, walk.w, bubble->width(), bubble->height(), monitor());
    pet_.fullscreen.move(bubble, bx, by);
    bubble->show();
    bubble_until = pet_.now() + secs;
}

const Monitor& Critter::monitor() const
{
    return pet_.screens.at(walk.x + walk.w / 2.0, walk.y + walk.h / 2.0);
}

void Critter::close_bubble()
{
    delete bubble;
}

void Critter::step()
{
    if (!alive)
        return;
    const double x0 = walk.x;
    const double y0 = walk.y;
    switch (walk.step(pet_.world.rng, monitor())) {
    case CritterWalk::Frame::walk1:
        draw(WALK1);
        break;
    case CritterWalk::Frame::walk2:
        draw(WALK2);
        break;
    case CritterWalk::Frame::same:
        break;
    }
    if (walk.x != x0 || walk.y != y0)
        place();
    if (bubble && pet_.now() > bubble_until)
        close_bubble();
}

void Critter::destroy()
{
    if (!alive)
        return;
    alive = false;
    close_bubble();
    delete top;
}
