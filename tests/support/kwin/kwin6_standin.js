// The pet's KWin script against a stand-in of KWin 6's scripting API, whose members were renamed
// from KWin 5's (windows, not clients; virtual desktops as objects; workspace.stackingOrder),
// since only KWin 5 runs here. Run by gjs with the script's path; exits 1 on the first failure.
//   gjs tests/support/kwin/kwin6_standin.js packaging/kwin/windows.js
const {GLib} = imports.gi;
const System = imports.system;

function signal() {
    const slots = [];
    const s = (...args) => slots.forEach(f => f(...args));
    s.connect = f => slots.push(f);
    return s;
}

function fail(what) {
    printerr(`kwin6_standin: ${what}`);
    System.exit(1);
}

const desk1 = {id: 'desk-1'}, desk2 = {id: 'desk-2'};
function makeWindow(caption, x, y, order, extra = {}) {
    const w = {caption, frameGeometry: {x, y, width: 600, height: 400}, stackingOrder: order, minimized: false,
        fullScreen: false, normalWindow: true, dialog: false, deleted: false, onAllDesktops: false, desktops: [desk1]};
    for (const name of ['frameGeometryChanged', 'captionChanged', 'minimizedChanged', 'fullScreenChanged',
        'desktopsChanged'])
        w[name] = signal();
    return Object.assign(w, extra);
}

const editor = makeWindow('Editor', 100, 200.5, 2);
const terminal = makeWindow('Terminal', 50, 60, 1);
const panel = makeWindow('Panel', 0, 1040, 0, {normalWindow: false});
const elsewhere = makeWindow('Elsewhere', 10, 10, 3, {desktops: [desk2]});
const all = [editor, terminal, panel, elsewhere];
const workspace = {
    windowList: () => all.slice(), activeWindow: editor, currentDesktop: desk1,
    windowAdded: signal(), windowRemoved: signal(), windowActivated: signal(), currentDesktopChanged: signal(),
    stackingOrderChanged: signal(),
};
const sent = [];
const callDBus = (service, path, iface, method, text) => sent.push({service, path, iface, method, text});

const [, bytes] = GLib.file_get_contents(ARGV[0]);
new Function('workspace', 'callDBus', 'QTimer', new TextDecoder().decode(bytes))(workspace, callDBus, undefined);

const last = () => JSON.parse(sent[sent.length - 1].text);
if (sent.length !== 1 || sent[0].service !== 'app.pinchlet.Pinchlet' || sent[0].method !== 'Update')
    fail(`the first report: ${JSON.stringify(sent)}`);
const expected = [['Terminal', 50, 60, 600, 400, false, false, false], ['Editor', 100, 201, 600, 400, false, false, true]];
if (JSON.stringify(last()) !== JSON.stringify(expected))
    fail(`bottom to top, this desktop's normal windows: ${sent[0].text}`);

// A change is told; a signal that changes nothing is not.
editor.frameGeometry = {x: 300, y: 100, width: 1920, height: 1080};
editor.fullScreen = true;
editor.fullScreenChanged();
if (sent.length !== 2 || JSON.stringify(last()[1]) !== JSON.stringify(['Editor', 300, 100, 1920, 1080, false, true, true]))
    fail(`the fullscreen editor: ${JSON.stringify(sent)}`);
editor.captionChanged();
if (sent.length !== 2)
    fail('told again without a change');

// A new window is watched; another desktop's windows come with that desktop.
const added = makeWindow('Added', 5, 500, 4);
all.push(added);
workspace.windowAdded(added);
added.minimized = true;
added.minimizedChanged();
if (JSON.stringify(last()[2]) !== JSON.stringify(['Added', 5, 500, 600, 400, true, false, false]))
    fail(`the added window: ${JSON.stringify(last())}`);
workspace.currentDesktop = desk2;
workspace.currentDesktopChanged();
if (JSON.stringify(last().map(w => w[0])) !== JSON.stringify(['Elsewhere']))
    fail(`the other desktop: ${JSON.stringify(last())}`);
print('kwin6_standin: ok');
