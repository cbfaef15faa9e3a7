// A KWin script the desktop pet loads over the session bus while it runs: it tells the pet, and
// only the pet, where the normal windows of the current desktop are, bottom to top, each as
// [title, x, y, width, height, minimised, fullscreen, focused], after every change. The pet runs
// through XWayland and cannot see native Wayland windows. KWin 5 (Plasma 5.27) calls windows
// "clients", KWin 6 "windows": both are handled.
const PET_SERVICE = 'app.pinchlet.Pinchlet';
const PET_PATH = '/app/pinchlet/Pinchlet/Windows';
const PET_INTERFACE = 'app.pinchlet.Pinchlet.Windows';
// Changes that come together (a window dragged moves each frame) are sent at most this often.
const SEND_GAP_MS = 25;
const WINDOW_SIGNALS = ['frameGeometryChanged', 'captionChanged', 'minimizedChanged', 'fullScreenChanged',
    'desktopChanged', 'desktopsChanged', 'activeChanged'];

const allWindows = () => (workspace.windowList ? workspace.windowList() : workspace.clientList());
const activeWindow = () => (workspace.activeWindow !== undefined ? workspace.activeWindow : workspace.activeClient);

function onCurrentDesktop(w) {
    if (w.onAllDesktops)
        return true;
    if (typeof workspace.currentDesktop === 'number')
        return w.desktop === workspace.currentDesktop;
    for (let i = 0; i < w.desktops.length; ++i) {
        if (w.desktops[i] === workspace.currentDesktop)
            return true;
    }
    return false;
}

function windows() {
    const active = activeWindow();
    return allWindows()
        .filter(w => (w.normalWindow || w.dialog) && !w.deleted && onCurrentDesktop(w))
        .sort((a, b) => a.stackingOrder - b.stackingOrder)
        .map(w => {
            const g = w.frameGeometry;
            return [String(w.caption), Math.round(g.x), Math.round(g.y), Math.round(g.width), Math.round(g.height),
                Boolean(w.minimized), Boolean(w.fullScreen), w === active];
        });
}

let sent = '';
function send() {
    const now = JSON.stringify(windows());
    if (now === sent)
        return;
    sent = now;
    callDBus(PET_SERVICE, PET_PATH, PET_INTERFACE, 'Update', now);
}

let timer = null;
if (typeof QTimer !== 'undefined') {
    timer = new QTimer();
    timer.singleShot = true;
    timer.interval = SEND_GAP_MS;
    timer.timeout.connect(send);
}
function later() {
    if (!timer)
        send();
    else if (!timer.active)
        timer.start();
}

function watch(w) {
    for (const name of WINDOW_SIGNALS) {
        if (w[name] && w[name].connect)
            w[name].connect(later);
    }
    later();
}

for (const name of ['windowAdded', 'clientAdded'])
    if (workspace[name]) workspace[name].connect(watch);
for (const name of ['windowRemoved', 'clientRemoved', 'windowActivated', 'clientActivated',
    'currentDesktopChanged', 'stackingOrderChanged'])
    if (workspace[name]) workspace[name].connect(later);
allWindows().forEach(watch);
send();
