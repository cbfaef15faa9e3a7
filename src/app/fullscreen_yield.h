#pragma once

#include <QMetaObject>
#include <QPoint>

#include <optional>
#include <unordered_map>

#include "platform/desktop.h"

class QWidget;

// A fullscreen window in front has its screen to itself. While the focused window is fullscreen
// on the screen the pet is on, every window of the pet (the crab, its bubble, critters, the
// ball, the Z's, confetti) is off every screen and the pet keeps quiet: no bubble opens, no beep
// sounds, and lines due meanwhile are dropped. When that window leaves fullscreen or loses the
// focus, every window is back where it belongs. The pet itself is held where it is meanwhile
// (the tick does that), so nothing else of it changes. The user may send the pet away the same
// way (from the tray), until they call it back.
class FullscreenYield {
public:
    FullscreenYield() = default;
    ~FullscreenYield();
    FullscreenYield(const FullscreenYield&) = delete;
    FullscreenYield& operator=(const FullscreenYield&) = delete;

    // Moves one of the pet's windows: there, or off the screens while the pet is away. Every
    // window of the pet is moved through here, so that it can be brought back.
    void move(QWidget* win, int x, int y);

    // The fullscreen window in front, as the desktop tells it (nothing: none), and where the
    // centre of the pet is; `root` is the pet's main window, which owns all the others.
    void update(QWidget* root, std::optional<ScreenRect> front, int pet_x, int pet_y);

    // The pet moved: it leaves when it comes onto the screen of a fullscreen window in front.
    void follow(QWidget* root, int pet_x, int pet_y)
    {
        if (front_)
            update(root, front_, pet_x, pet_y);
    }

    // The user sends the pet away, or calls it back; it stays away meanwhile wherever it is.
    void set_hidden(QWidget* root, bool hidden);
    bool hidden() const { return hidden_; }

    // Whether the pet has left the screen, to a fullscreen window or because the user sent it.
    bool away() const { return away_; }

    // Where the pet's windows wait meanwhile: left of and above every screen.
    static constexpr int OFF = -16000;

private:
    void settle(QWidget* root);
    void move_all();

    // Where each window of the pet belongs, while it exists.
    struct At {
        QPoint point;
        QMetaObject::Connection forget;
    };
    std::unordered_map<QWidget*, At> at_;
    std::optional<ScreenRect> front_;
    bool covered_ = false; // the fullscreen window in front is on the pet's screen
    bool hidden_ = false;
    bool away_ = false;
};
