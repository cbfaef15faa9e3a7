#include <windows.h>

#include "platform/beeper.h"
#include "platform/sound_queue.h"

namespace {

// Pure tones through Beep on the sound thread; Beep returns when the tone has ended, so the
// tones never overlap. A frequency Beep refuses is skipped.
class ToneBeeper : public Beeper {
public:
    ToneBeeper() : queue_([](SoundRequest r) { Beep(static_cast<DWORD>(r.freq), static_cast<DWORD>(r.dur)); }) {}
    void beep(int freq, int dur) override { queue_.push({freq, dur}); }

private:
    SoundQueue queue_;
};

} // namespace

std::unique_ptr<Beeper> make_beeper()
{
    return std::make_unique<ToneBeeper>();
}
