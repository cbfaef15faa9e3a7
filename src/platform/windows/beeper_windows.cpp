#include <windows.h>

#include "platform/beeper.h"
#include "platform/sound_queue.h"

// Pure tones through Beep on the sound thread; Beep returns when the tone has ended, so the
// tones never overlap. A frequency Beep refuses is skipped.
std::unique_ptr<Beeper> make_beeper()
{
    return std::make_unique<QueuedBeeper>(
        [](SoundRequest r) { Beep(static_cast<DWORD>(r.freq), static_cast<DWORD>(r.dur)); });
}
