#pragma once

#include <QString>

#include <optional>

class QWidget;

// The small dialogs the program asks the user with: ordinary framed windows that come up above
// the pet (which stays on top of everything) and take the keyboard focus. GUI thread only.

// Brings a window that is about to be shown above the pet and gives it the focus once it is up.
void bring_to_front(QWidget& window);

// A modal text entry with OK and Cancel; nothing when it was cancelled. A masked entry shows a
// mask character for each typed one.
std::optional<QString> ask_text(QWidget* parent, const QString& title, const QString& text, bool masked);

// A modal yes/no question; true only for "Yes".
bool ask_yes_no(QWidget* parent, const QString& title, const QString& text);

// A warning that does not wait: the message box shows and the caller goes on.
void show_warning(const QString& title, const QString& text);
