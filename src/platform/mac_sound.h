#pragma once

#include <string>

// The macOS system sound that stands for a beep of this pitch: Bottle below 400 Hz, Pop below
// 600 Hz, Tink below 800 Hz, Morse above.
std::string mac_sound_for(int freq);
