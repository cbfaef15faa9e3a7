// A native Wayland window for the tests (GTK 3 on the Wayland backend): titled by the first
// argument, 600 x 400, placed by the compositor.
imports.gi.versions.Gtk = '3.0';
const {Gtk} = imports.gi;

Gtk.init(null);
const window = new Gtk.Window({title: ARGV[0] ?? 'Native window', default_width: 600, default_height: 400});
window.connect('destroy', () => Gtk.main_quit());
window.show_all();
Gtk.main();
