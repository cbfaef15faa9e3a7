#include "app/dialogs.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "app/dialog_front.h"

void bring_to_front(QWidget& window)
{
    window.setWindowFlag(Qt::WindowStaysOnTopHint);
    keep_in_front_of_pet(window);
    // Asked once the window is mapped, so the window manager has a window to focus.
    QTimer::singleShot(0, &window, [w = &window] {
        w->raise();
        w->activateWindow();
    });
}

std::optional<QString> ask_text(QWidget* parent, const QString& title, const QString& text, bool masked)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(text);
    dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    bring_to_front(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

bool ask_yes_no(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(QMessageBox::No);
    bring_to_front(box);
    return box.exec() == QMessageBox::Yes;
}

void show_warning(const QString& title, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    bring_to_front(*box);
    box->show();
}
