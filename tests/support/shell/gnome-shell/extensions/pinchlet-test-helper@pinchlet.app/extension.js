'use strict';
// For the tests only: what a user does with the mouse to a native window, which no program
// outside the shell can do to it on Wayland, and the shell's own screenshot; and the desktop
// without the overview the shell opens on.
const {Gio, Shell} = imports.gi;
const Main = imports.ui.main;

const HELPER_INTERFACE = `<node>
  <interface name="app.pinchlet.Pinchlet.TestHelper">
    <method name="Move"><arg type="s" direction="in"/><arg type="i" direction="in"/><arg type="i" direction="in"/></method>
    <method name="Focus"><arg type="s" direction="in"/></method>
    <method name="Fullscreen"><arg type="s" direction="in"/></method>
    <method name="Screenshot"><arg type="s" direction="in"/></method>
  </interface>
</node>`;

function windowTitled(title) {
    const found = global.get_window_actors().map(a => a.meta_window).find(w => w.get_title() === title);
    if (!found)
        throw new Error(`no window titled ${title}`);
    return found;
}

class TestHelper {
    Move(title, x, y) {
        windowTitled(title).move_frame(true, x, y);
    }

    Focus(title) {
        windowTitled(title).activate(global.get_current_time());
    }

    Fullscreen(title) {
        windowTitled(title).make_fullscreen();
    }

    ScreenshotAsync([path], invocation) {
        const file = Gio.File.new_for_path(path);
        const stream = file.replace(null, false, Gio.FileCreateFlags.NONE, null);
        new Shell.Screenshot().screenshot(false, stream, (shooter, result) => {
            try {
                shooter.screenshot_finish(result);
                stream.close(null);
                invocation.return_value(null);
            } catch (e) {
                invocation.return_error_literal(Gio.DBusError, Gio.DBusError.FAILED, e.message);
            }
        });
    }

    enable() {
        // The shell opens on its overview: the tests start on the desktop, as a user at work.
        if (Main.layoutManager._startingUp)
            this._started = Main.layoutManager.connect('startup-complete', () => Main.overview.hide());
        else
            Main.overview.hide();
        this._dbus = Gio.DBusExportedObject.wrapJSObject(HELPER_INTERFACE, this);
        this._dbus.export(Gio.DBus.session, '/app/pinchlet/Pinchlet/TestHelper');
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session, 'app.pinchlet.Pinchlet.TestHelper',
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        if (this._started)
            Main.layoutManager.disconnect(this._started);
        this._dbus.unexport();
        Gio.bus_unown_name(this._name);
    }
}

function init() {
    return new TestHelper();
}
