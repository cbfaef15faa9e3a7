#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/pet.h"
#include "platform/clipboard_reader.h"

class Brain;

// Every 3 s the pet looks at what the user copied (the CLIPBOARD selection) and may comment:
// errors, Stack Overflow, links, huge copies, now and then anything. At most one comment a
// minute, only while it stands or walks. The reader reads the text only after the clipboard
// reported a change, never making the pet wait; text a password manager marks secret is never
// looked at.
class ClipboardJudge {
public:
    ClipboardJudge(Pet& pet, Brain& brain, std::unique_ptr<ClipboardReader> reader);
    ClipboardJudge(const ClipboardJudge&) = delete;
    ClipboardJudge& operator=(const ClipboardJudge&) = delete;

    void _poll_clipboard();

    std::optional<std::string> clip_last; // the last text seen
    double clip_said = 0.0;               // when the last comment (or AI request) was made

    const ClipboardReader& reader() const { return *reader_; }

private:
    Pet& pet_;
    Brain& brain_;
    std::unique_ptr<ClipboardReader> reader_;
};
