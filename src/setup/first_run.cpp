#include "setup/first_run.h"

#include <QCoreApplication>

#include "core/api_keys.h"
#include "core/json_file.h"
#include "core/lines.h"
#include "platform/process_integration.h"
#include "app/dialogs.h"
#include "setup/key_store.h"

namespace {

constexpr const char* SETUP_TITLE = "Pinchlet setup";

std::string ask_name()
{
    const auto answer =
        ask_text(nullptr, SETUP_TITLE, "Pika!! I'm Pinchlet, your new desktop buddy.\nWhat should I call you?", false);
    const QString name = answer ? answer->trimmed() : QString();
    return name.isEmpty() ? "friend" : bounded_name(name.toStdString());
}

std::string ask_key()
{
    const QString text = QString("Optional: paste a Gemini, OpenRouter or Mistral API key so I get\n"
                                 "an AI brain (free at %1, %2\n"
                                 "or %3). Leave empty to skip — I work without it.")
                             .arg(GEMINI_KEY_PAGE, OPENROUTER_SITE, MISTRAL_CONSOLE);
    const auto answer = ask_text(nullptr, SETUP_TITLE, text, true);
    return answer ? clean_key(answer->toStdString()) : std::string();
}

} // namespace

FirstRun first_run_setup(const std::filesystem::path& config_file, std::shared_ptr<CredentialStore> store)
{
    FirstRun run;
    run.name = ask_name();
    run.key = ask_key();
    if (!run.key.empty())
        run.key_entry = classify_key(run.key);
    const QString question =
        QString("Should I start automatically when you log in, %1?").arg(QString::fromStdString(run.name));
    if (ask_yes_no(nullptr, SETUP_TITLE, question))
        install_startup();

    update_json_file(config_file, nlohmann::ordered_json{{"name", run.name}}, JsonForm::pretty, "first_run");
    if (!run.key.empty())
        store_key_in_background(std::move(store), run.key_entry, run.key, "first_run", [] {
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app, [] { show_warning(SETUP_TITLE, KEY_NOT_SAVED); }, Qt::QueuedConnection);
        });
    return run;
}
