#pragma once

#include <QDialog>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <string>

#include "core/screen_layout.h"

// "Pinchlet — update available": what the new version brings, with "Update now" (the default
// button, Return) and "Postpone" (also Escape and the close box). Not modal: the pet lives on.
// The buttons only call back; whoever made the dialog closes it.
class UpdateDialog : public QDialog {
public:
    // It opens in the middle of the monitor `on`.
    UpdateDialog(QWidget* owner, const nlohmann::ordered_json& doc, const Monitor& on, std::function<void()> update_now,
                 std::function<void()> postpone);

    void reject() override;

private:
    std::function<void()> postpone_;
};

// The most of the version document's "version" and "notes" that is shown, in characters; the
// notes also in lines. Longer ones end in "…".
inline constexpr std::size_t SHOWN_VERSION_MAX = 32;
inline constexpr std::size_t SHOWN_NOTES_MAX = 500;
inline constexpr std::size_t SHOWN_NOTES_LINES = 10;

// The document's "version" and "notes" as the dialog and the bubbles show them: cleaned as every
// text from outside (no control characters, no direction overrides), the version on one line,
// both trimmed and bounded.
std::string shown_version(const nlohmann::ordered_json& doc);
std::string shown_notes(const nlohmann::ordered_json& doc);

// The dialog's text: the versions, and the notes when there are any.
std::string update_text(const nlohmann::ordered_json& doc);
