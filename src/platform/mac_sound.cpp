#include "platform/mac_sound.h"

std::string mac_sound_for(int freq)
{
    const char* name = freq < 400 ? "Bottle" : freq < 600 ? "Pop" : freq < 800 ? "Tink" : "Morse";
    return std::string("/System/Library/Sounds/") + name + ".aiff";
}
