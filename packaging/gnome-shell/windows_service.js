// The normal windows of the current workspace as the shell stacks them, served on the session
// bus to the desktop pet, which runs through XWayland and cannot see native Wayland windows.
// Each window: its title, its frame rectangle in the layout's pixels, and whether it is
// minimised, fullscreen and focused. Nothing is sent anywhere but this list, and nothing runs
// while no window changes.
const WINDOWS_BUS_NAME = 'app.pinchlet.Pinchlet.Windows';
const WINDOWS_OBJECT_PATH = '/app/pinchlet/Pinchlet/Windows';
const WINDOWS_INTERFACE = `<node>
  <interface name="app.pinchlet.Pinchlet.Windows">
    <method name="GetWindows">
      <arg type="a(siiiibbb)" direction="out" name="windows"/>
    </method>
    <signal name="Changed">
      <arg type="a(siiiibbb)" name="windows"/>
    </signal>
  </interface>
</node>`;
const WINDOWS_SIGNATURE = '(a(siiiibbb))';
// Changes that come together (a window being dragged moves each frame) are sent at most this
// often, in milliseconds.
const WINDOWS_SEND_GAP_MS = 25;
const WINDOW_SIGNALS = [
    'position-changed', 'size-changed', 'workspace-changed',
    'notify::minimized', 'notify::fullscreen', 'notify::title',
];

class WindowsService {
    constructor(Gio, GLib, Meta) {
        this._Gio = Gio;
        this._GLib = GLib;
        this._Meta = Meta;
        this._watched = new Map(); // window -> its signal ids
        this._sent = JSON.stringify(this._windows());
        this._pending = 0;
        this._dbus = Gio.DBusExportedObject.wrapJSObject(WINDOWS_INTERFACE, this);
        this._dbus.export(Gio.DBus.session, WINDOWS_OBJECT_PATH);
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session, WINDOWS_BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
        const later = () => this._changed();
        this._display = [
            global.display.connect('window-created', (display, window) => {
                this._watch(window);
                later();
            }),
            global.display.connect('notify::focus-window', later),
            global.display.connect('restacked', later),
        ];
        this._workspaces = [global.workspace_manager.connect('active-workspace-changed', later)];
        for (const actor of global.get_window_actors())
            this._watch(actor.meta_window);
    }

    destroy() {
        if (this._pending)
            this._GLib.source_remove(this._pending);
        for (const id of this._display)
            global.display.disconnect(id);
        for (const id of this._workspaces)
            global.workspace_manager.disconnect(id);
        for (const window of [...this._watched.keys()])
            this._unwatch(window);
        this._dbus.unexport();
        this._Gio.bus_unown_name(this._name);
    }

    GetWindows() {
        return this._windows();
    }

    _watch(window) {
        if (this._watched.has(window))
            return;
        const later = () => this._changed();
        const ids = WINDOW_SIGNALS.map(name => window.connect(name, later));
        ids.push(window.connect('unmanaged', () => {
            this._unwatch(window);
            later();
        }));
        this._watched.set(window, ids);
    }

    _unwatch(window) {
        for (const id of this._watched.get(window) ?? [])
            window.disconnect(id);
        this._watched.delete(window);
    }

    _changed() {
        if (this._pending)
            return;
        this._pending = this._GLib.timeout_add(this._GLib.PRIORITY_DEFAULT, WINDOWS_SEND_GAP_MS, () => {
            this._pending = 0;
            const windows = this._windows();
            const now = JSON.stringify(windows);
            if (now !== this._sent) {
                this._sent = now;
                this._dbus.emit_signal('Changed', new this._GLib.Variant(WINDOWS_SIGNATURE, [windows]));
            }
            return this._GLib.SOURCE_REMOVE;
        });
    }

    // Bottom to top; the shell's own surfaces and override-redirect windows (menus, tooltips,
    // the pet itself) are no normal windows.
    _windows() {
        const Type = this._Meta.WindowType;
        const kept = [Type.NORMAL, Type.DIALOG, Type.MODAL_DIALOG];
        const workspace = global.workspace_manager.get_active_workspace();
        const focus = global.display.focus_window;
        return global.get_window_actors()
            .map(actor => actor.meta_window)
            .filter(w => w && kept.includes(w.get_window_type()) && !w.is_override_redirect() &&
                w.located_on_workspace(workspace))
            .map(w => {
                const r = w.get_frame_rect();
                return [w.get_title() ?? '', r.x, r.y, r.width, r.height, w.minimized, w.is_fullscreen(),
                    w === focus];
            });
    }
}
