#pragma once

#include <QMetaObject>

#include <optional>
#include <string>

#include "app/pet.h"

class Brain;

// Every 3 s the pet looks at what the user copied (the CLIPBOARD selection) and may comment:
// errors, Stack Overflow, links, huge copies, now and then anything. At most one comment a
// minute, only while it stands or walks. The text is read only after the clipboard reported a
// change; text a password manager marks secret is never looked at.
class ClipboardJudge {
public:
    ClipboardJudge(Pet& pet, Brain& brain);
    ~ClipboardJudge();
    ClipboardJudge(const ClipboardJudge&) = delete;
    ClipboardJudge& operator=(const ClipboardJudge&) = delete;

    void _poll_clipboard();

    std::optional<std::string> clip_last; // the last text seen
    double clip_said = 0.0;               // when the last comment (or AI request) was made

private:
    // The clipboard's text, nothing when it holds no text or a secret.
    std::optional<std::string> read_text() const;

    Pet& pet_;
    Brain& brain_;
    bool changed_ = true; // read once at the start: that text is only remembered
    QMetaObject::Connection watch_;
};
