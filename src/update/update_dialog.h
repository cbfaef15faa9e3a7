#pragma once

#include <QDialog>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

// "Pinchlet — update available": what the new version brings, with "Update now" (the default
// button, Return) and "Postpone" (also Escape and the close box). Not modal: the pet lives on.
// The buttons only call back; whoever made the dialog closes it.
class UpdateDialog : public QDialog {
public:
    // `screen_w` and `screen_h` place it in the middle of the screen.
    UpdateDialog(QWidget* owner, const nlohmann::ordered_json& doc, int screen_w, int screen_h,
                 std::function<void()> update_now, std::function<void()> postpone);

    void reject() override;

private:
    std::function<void()> postpone_;
};

// The dialog's text: the versions, and the notes when there are any.
std::string update_text(const nlohmann::ordered_json& doc);
