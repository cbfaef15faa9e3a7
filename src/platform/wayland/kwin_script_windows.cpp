#include "platform/wayland/kwin_script_windows.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <fstream>
#include <utility>

#include "kwin_windows_script.h"
#include "platform/wayland/bus_reply.h"
#include "platform/window_list_json.h"

namespace {

const char* const PET_SERVICE = "app.pinchlet.Pinchlet";
const char* const PET_PATH = "/app/pinchlet/Pinchlet/Windows";
const char* const KWIN = "org.kde.KWin";
const char* const SCRIPTING = "org.kde.kwin.Scripting";
const char* const PLUGIN = "pinchlet-windows";
constexpr int UNLOAD_WAIT_MS = 500;

} // namespace

// Takes the script's calls of Update(s) and passes the list on to the GUI thread.
class KWinScriptWindows::Receiver : public QDBusVirtualObject {
public:
    explicit Receiver(KWinScriptWindows& owner) : owner_(owner) { }
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() != "Update" || message.signature() != "s")
            return false;
        auto windows = parse_window_list_json(message.arguments().first().toString().toStdString());
        connection.send(message.createReply());
        if (windows)
            QMetaObject::invokeMethod(
                &owner_,
                [this, windows = std::move(*windows)]() mutable {
                    source_guarded("kwin windows", [&] {
                        if (!std::exchange(owner_.live_logged_, true))
                            log_err("desktop", "KWin tells the pet where the windows are.");
                        owner_.told_(std::move(windows));
                    });
                },
                Qt::QueuedConnection);
        return true;
    }

private:
    KWinScriptWindows& owner_;
};

KWinScriptWindows::KWinScriptWindows(std::filesystem::path script_dir, QDBusConnection bus, int timeout_ms)
    : script_(std::move(script_dir) / "kwin-windows.js"), bus_(std::move(bus)), timeout_ms_(timeout_ms),
      receiver_(std::make_unique<Receiver>(*this)),
      kwin_(KWIN, bus_, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration)
{
}

KWinScriptWindows::~KWinScriptWindows()
{
    unload();
    bus_.unregisterObject(PET_PATH);
    bus_.unregisterService(PET_SERVICE);
    std::error_code ignored;
    std::filesystem::remove_all(script_.parent_path(), ignored);
}

void KWinScriptWindows::start(Told told, Notice)
{
    told_ = std::move(told);
    if (!bus_.isConnected()) {
        log_err("desktop", "No session bus: the pet stands only on the windows of X11 programs.");
        return;
    }
    std::ofstream(script_) << KWIN_WINDOWS_SCRIPT;
    if (!bus_.registerVirtualObject(PET_PATH, receiver_.get()) || !bus_.registerService(PET_SERVICE)) {
        log_err("desktop",
                "The pet's name on the session bus is taken: it stands only on the windows of X11 "
                "programs.");
        return;
    }
    connect(&kwin_, &QDBusServiceWatcher::serviceRegistered, this, [this] { load(); });
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { unload(); });
    connect(&kwin_, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        loaded_ = false;
        source_guarded("kwin windows", [this] { told_(std::nullopt); });
    });
    load();
}

// The script goes with the pet, which ends its process without running its destructors once the
// event loop is done: unloaded as the loop ends, waiting for KWin a short while at most.
void KWinScriptWindows::unload()
{
    if (!std::exchange(loaded_, false))
        return;
    const auto call = QDBusMessage::createMethodCall(KWIN, "/Scripting", SCRIPTING, "unloadScript") << QString(PLUGIN);
    bus_.asyncCall(call, UNLOAD_WAIT_MS).waitForFinished();
}

// A script of the same name left behind (by a pet that did not end cleanly) is unloaded first.
void KWinScriptWindows::load()
{
    const auto unload = QDBusMessage::createMethodCall(KWIN, "/Scripting", SCRIPTING, "unloadScript")
        << QString(PLUGIN);
    on_bus_reply(this, bus_.asyncCall(unload, timeout_ms_), "kwin windows", [this](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ErrorMessage)
            return failed("unloadScript", reply);
        const auto call = QDBusMessage::createMethodCall(KWIN, "/Scripting", SCRIPTING, "loadScript")
            << QString::fromStdString(script_.string()) << QString(PLUGIN);
        on_bus_reply(this, bus_.asyncCall(call, timeout_ms_), "kwin windows", [this](const QDBusMessage& loaded) {
            const QList<QVariant> args = loaded.arguments();
            if (loaded.type() == QDBusMessage::ErrorMessage || args.isEmpty() || args.first().toInt() < 0)
                return failed("loadScript", loaded);
            loaded_ = true;
            run(args.first().toInt(), false);
        });
    });
}

// KWin 6 serves the script at /Scripting/Script<id>, KWin 5 at /<id>.
void KWinScriptWindows::run(int id, bool older_path)
{
    const QString path = older_path ? QString("/%1").arg(id) : QString("/Scripting/Script%1").arg(id);
    const auto call = QDBusMessage::createMethodCall(KWIN, path, "org.kde.kwin.Script", "run");
    on_bus_reply(this, bus_.asyncCall(call, timeout_ms_), "kwin windows",
                 [this, id, older_path](const QDBusMessage& reply) {
                     if (reply.type() != QDBusMessage::ErrorMessage)
                         return;
                     if (!older_path && QDBusError(reply).type() == QDBusError::UnknownObject)
                         return run(id, true);
                     failed("run", reply);
                 });
}

void KWinScriptWindows::failed(const std::string& step, const QDBusMessage& reply)
{
    told_(std::nullopt);
    if (std::exchange(failure_logged_, true))
        return;
    const QDBusError error(reply);
    const std::string why =
        reply.type() == QDBusMessage::ErrorMessage ? error.message().toStdString() : "it refused the script";
    log_err("desktop",
            "KWin did not take the pet's window script (" + step + ": " + why
                + "): the pet stands only on the windows of X11 programs.");
}
