// "Set API key…" answered as a user would: the key dialog shows the provider asked first and
// hides what is typed; a key takes effect at once, and a store that refuses it is told.
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

#include <thread>

#include "pet_fixture.h"
#include "setup/key_store.h"

namespace {

// Answers the next modal text dialog with `answer` (cancels it when nothing), keeping its label.
void answer_dialog(std::optional<QString> answer, QString* label, bool* masked)
{
    QTimer::singleShot(50, [=] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return answer_dialog(answer, label, masked);
        *label = dialog->labelText();
        *masked = dialog->textEchoMode() == QLineEdit::Password;
        if (!answer)
            return dialog->reject();
        dialog->setTextValue(*answer);
        dialog->accept();
    });
}

} // namespace

TEST_F(PetTest, SetApiKey)
{
    keys->set("openrouter_key", "sk-or-old");
    QString label;
    bool masked = false;

    answer_dialog(std::nullopt, &label, &masked);
    root().set_api_key();
    EXPECT_TRUE(label.endsWith("Currently using: OpenRouter")) << label.toStdString();
    EXPECT_TRUE(masked);
    EXPECT_FALSE(std::filesystem::exists(dir / "state.json")) << "a cancelled dialog changes nothing";
    EXPECT_EQ(keys->copy().gemini, "");

    const std::string gemini(39, 'g');
    answer_dialog(QString::fromStdString("  " + gemini + "\n"), &label, &masked);
    root().set_api_key();
    EXPECT_EQ(keys->copy().gemini, gemini);
    EXPECT_EQ(keys->copy().openrouter, "sk-or-old");
    EXPECT_TRUE(pet().opt_brain);
    EXPECT_NE(dir.read("state.json").find("\"brain\": true"), std::string::npos);
    // No credential store here: the user hears that the key was not kept.
    std::optional<Message> told;
    for (int i = 0; i < 200 && !told; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        told = pet().q->take();
    }
    ASSERT_TRUE(told);
    EXPECT_EQ(told->text, KEY_NOT_SAVED);
}
