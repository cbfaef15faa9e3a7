#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "platform/clipboard_reader.h"

struct ClipboardRead {
    enum class Outcome {
        text,      // `text` holds the clipboard's text, in UTF-8
        no_text,   // empty, no owner, or nothing that converts to text
        secret,    // a password manager marked it secret
        gave_up,   // the owner did not answer in time
        too_big,   // more than CLIP_MAX_BYTES, as the owner announced: not read
        no_display // the display could not be reached
    };
    Outcome outcome = Outcome::no_text;
    std::string text = {};
};

// Asks the owner of the CLIPBOARD selection for its text over a connection of its own to
// `display` (the DISPLAY form; empty for DISPLAY), and gives up when the owner has not answered
// for `give_up_after` seconds. Large texts come in pieces (the INCR protocol). Blocks: run it on
// a worker. `round_trips` counts the requests that waited for an answer.
ClipboardRead read_x_clipboard(const std::string& display, double give_up_after, std::atomic<long long>& round_trips);
