#include "app/dialog_front.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include "app/picture_window.h"
#include "platform/window_look.h"

namespace {

bool is_pet_window(const QObject* object)
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && widget->isWindow() && (widget->windowFlags() & pet_window_flags()) == pet_window_flags();
}

// Watches the application's events while its dialog lives (it is the dialog's child).
class DialogFront : public QObject {
public:
    explicit DialogFront(QWidget& dialog) : QObject(&dialog), dialog_(&dialog) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!dialog_ || !dialog_->isVisible())
            return false;
        // Activated, the dialog has been framed and mapped by the window manager.
        if (event->type() == QEvent::WindowActivate && watched == dialog_) {
            for (QWidget* win : QApplication::topLevelWidgets())
                if (is_pet_window(win))
                    keep_behind(win, dialog_);
        } else if (event->type() == QEvent::Show && is_pet_window(watched)) {
            keep_behind(static_cast<QWidget*>(watched), dialog_);
        }
        return false;
    }

private:
    QPointer<QWidget> dialog_;
};

} // namespace

void keep_in_front_of_pet(QWidget& dialog)
{
    new DialogFront(dialog);
}
