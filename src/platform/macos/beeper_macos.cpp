#include "platform/beeper.h"
#include "platform/mac_sound.h"
#include "platform/run_quiet.h"
#include "platform/sound_queue.h"

// One of four built-in system sounds chosen by pitch, played by afplay at volume 0.3 on the
// sound thread; a sound still playing after 4 s is ended.
std::unique_ptr<Beeper> make_beeper()
{
    return std::make_unique<QueuedBeeper>([](SoundRequest r) {
        run_child({"afplay", "-v", "0.3", mac_sound_for(r.freq)}, 4.0);
    });
}
