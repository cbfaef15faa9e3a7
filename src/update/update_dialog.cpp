#include "update/update_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/drawable_text.h"
#include "app/guard.h"
#include "core/utf8_text.h"
#include "app/dialogs.h"
#include "update/version_check.h"

namespace {

constexpr const char* BACKGROUND = "#FAF9F5";

QPushButton* make_button(const QString& text, const QString& colours, const QString& pressed)
{
    auto* button = new QPushButton(text);
    QFont font("Segoe UI", 9);
    font.setBold(true);
    button->setFont(font);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QString("QPushButton { border: none; padding: 6px 16px; %1 }"
                                  "QPushButton:hover, QPushButton:pressed { %2 }")
                              .arg(colours, pressed));
    return button;
}

} // namespace

std::string shown_version(const nlohmann::ordered_json& doc)
{
    return shorten_text(trim_space(clean_shown_text(doc_version(doc), false)), SHOWN_VERSION_MAX);
}

std::string shown_notes(const nlohmann::ordered_json& doc)
{
    return shorten_text(trim_space(clean_shown_text(doc_text(doc, "notes"))), SHOWN_NOTES_MAX, SHOWN_NOTES_LINES);
}

std::string update_text(const nlohmann::ordered_json& doc)
{
    std::string text = std::string("A new version of Pinchlet is here! 🦀\n\nYou have v") + APP_VERSION
        + "   ·   latest is v" + shown_version(doc);
    const std::string notes = shown_notes(doc);
    if (!notes.empty())
        text += "\n\nWhat's new:\n" + notes;
    return text;
}

UpdateDialog::UpdateDialog(QWidget* owner, const nlohmann::ordered_json& doc, const Monitor& on,
                           std::function<void()> update_now, std::function<void()> postpone)
    : QDialog(owner), postpone_(std::move(postpone))
{
    setWindowTitle("Pinchlet — update available");
    setStyleSheet(QString("QDialog { background: %1; }").arg(BACKGROUND));

    const QFont font("Segoe UI", 10);
    auto* label = new QLabel(drawable_text(QString::fromStdString(update_text(doc)), font));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFixedWidth(330 + 2 * 18);
    label->setContentsMargins(18, 15, 18, 15);
    label->setFont(font);
    label->setStyleSheet(QString("background: %1; color: #3D3929;").arg(BACKGROUND));

    QPushButton* now =
        make_button("Update now", "background: #DA7756; color: white;", "background: #c5663f; color: white;");
    QPushButton* later = make_button("Postpone", "background: #E7E5DF; color: #3D3929;", "background: #d8d6cf;");
    now->setDefault(true);
    connect(now, &QPushButton::clicked, this,
            [update_now = std::move(update_now)] { guarded("do_update", update_now); });
    connect(later, &QPushButton::clicked, this, [this] { reject(); });

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 15);
    buttons->setSpacing(12);
    buttons->addSpacing(6);
    buttons->addWidget(now);
    buttons->addWidget(later);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(label);
    layout->addLayout(buttons);

    bring_to_front(*this);
    adjustSize();
    move(std::max(on.left, on.middle_x() - width() / 2), std::max(on.top, on.middle_y() - height() / 2));
}

void UpdateDialog::reject()
{
    guarded("do_postpone", postpone_);
}
