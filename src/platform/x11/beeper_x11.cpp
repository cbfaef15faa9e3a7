#include "platform/beeper.h"

namespace {

// The pet is silent on Linux: no queue, no sound thread.
class SilentBeeper : public Beeper {
public:
    void beep(int, int) override { }
};

} // namespace

std::unique_ptr<Beeper> make_beeper()
{
    return std::make_unique<SilentBeeper>();
}
