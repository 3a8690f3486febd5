#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The built program as a desktop user meets it: a private X server with a
window manager, a private session bus with the accessibility bus, keys sent
through XTEST as a keyboard sends them, and the window read as a screen
reader reads it.

    desktop_session.py keys PROGRAM ORVANE_INFO FIXTURES
    desktop_session.py screen-reader PROGRAM ORVANE_INFO FIXTURES
    desktop_session.py locale PROGRAM ORVANE_INFO FIXTURES
    desktop_session.py focus PROGRAM ORVANE_INFO FIXTURES
    desktop_session.py streams PROGRAM ORVANE_INFO FIXTURES
    desktop_session.py disc PROGRAM ORVANE_INFO FIXTURES [DARK_PROGRAM]

ORVANE_KEEP_SCREENS=FOLDER keeps the disc mode's screenshots there.

Exit 77 (skipped) when Xvfb, openbox, xdotool, xclip, xmessage,
dbus-run-session or python3-pyatspi is missing. Every wait is on a condition,
with a generous limit, so that a loaded machine is slow but not wrong.
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
LIMIT = 60.0  # seconds for any one condition


def need_tools():
    for tool in ("Xvfb", "openbox", "xdotool", "xclip", "xmessage", "xprop", "dbus-run-session"):
        if not shutil.which(tool):
            print(f"{tool} missing")
            sys.exit(SKIP)
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        print("python3-pyatspi missing")
        sys.exit(SKIP)


def wait_for(what, condition, limit=LIMIT, process=None):
    """Waits for condition() to be true; stops early, and says so with its
    output, when process (a Server) has exited."""
    deadline = time.monotonic() + limit
    while True:
        try:
            value = condition()
        except Exception:  # the bus or the window may not be there yet
            value = None
        if value:
            return value
        if process is not None and process.poll() is not None:
            raise AssertionError(f"{process.name} exited (status {process.poll()}) while waiting for {what}; "
                                 f"its output:\n{process.output()}")
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}" +
                                 (f"; the output of {process.name}:\n{process.output()}" if process else ""))
        time.sleep(0.1)


class Server:
    """A server of the session with its output in a log of its own."""

    def __init__(self, name, args, tmp, **kwargs):
        self.name = name
        self.log = os.path.join(tmp, name + ".log")
        with open(self.log, "wb") as log:
            self.p = subprocess.Popen(args, stdout=log, stderr=subprocess.STDOUT, **kwargs)

    def poll(self):
        return self.p.poll()

    def output(self):
        with open(self.log, errors="replace") as f:
            return "".join("  " + line for line in f)


class Session:
    """Xvfb and openbox of our own; everything started here is ended by
    close(), which the caller runs in a finally however open() ends."""

    def __init__(self):
        self.children = []
        self.servers = []
        self.tmp = tempfile.mkdtemp(prefix="orvane-desktop-")

    def open(self):
        # The server picks a free display itself and says which; it listens
        # on the abstract socket alone (no socket folder in /tmp).
        read, write = os.pipe()
        try:
            xvfb = Server("Xvfb", ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                                   "-nolisten", "tcp", "-nolisten", "unix", "-noreset"],
                          self.tmp, pass_fds=(write,))
            self.children.append(xvfb.p)
            self.servers.append(xvfb)
        finally:
            os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise AssertionError(f"the X server did not start; its output:\n{xvfb.output()}")
        self.display = ":" + number
        os.environ["DISPLAY"] = self.display
        wait_for("the X server", self.x_ok, process=xvfb)
        wm = Server("openbox", ["openbox", "--sm-disable"], self.tmp)
        self.children.append(wm.p)
        self.servers.append(wm)
        wait_for("the window manager", lambda: b"_NET_SUPPORTING_WM_CHECK(WINDOW)" in
                 subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True).stdout,
                 process=wm)
        # Play hands the file to xdg-open: ours records what it was given.
        self.bin = os.path.join(self.tmp, "bin")
        os.mkdir(self.bin)
        self.opened = os.path.join(self.tmp, "opened.txt")
        with open(os.path.join(self.bin, "xdg-open"), "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{self.opened}"\n')
        os.chmod(os.path.join(self.bin, "xdg-open"), 0o755)

    @staticmethod
    def x_ok():
        return subprocess.run(["xdotool", "getmouselocation"], capture_output=True).returncode == 0

    def start(self, program, args, cwd=None):
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)
        env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   PATH=self.bin + os.pathsep + env.get("PATH", ""))
        p = subprocess.Popen([program] + args, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.children.append(p)
        return p

    def close(self):
        for p in reversed(self.children):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        # Kept in the test's log: what the servers said.
        for server in self.servers:
            out = server.output()
            if out:
                print(f"{server.name} said:\n{out}", end="" if out.endswith("\n") else "\n")
        shutil.rmtree(self.tmp, ignore_errors=True)


def xdo(*args):
    return subprocess.run(["xdotool"] + list(args), capture_output=True, text=True).stdout.strip()


def key(*keys):
    # Without --window: XTEST, as a keyboard, to the focused window.
    subprocess.run(["xdotool", "key", "--clearmodifiers"] + list(keys), check=True)


def windows_of(pid, name=None):
    found = [w for w in xdo("search", "--onlyvisible", "--pid", str(pid)).split() if w]
    return [w for w in found if name is None or title(w) == name]


def title(wid):
    return xdo("getwindowname", wid)


def sheet_window(p, caption):
    try:
        return wait_for(f"the window titled {caption}",
                        lambda: next((w for w in windows_of(p.pid) if title(w) == caption), None))
    except AssertionError:
        print("windows of the program:", [(w, title(w)) for w in windows_of(p.pid)],
              "all windows:", xdo("search", "--onlyvisible", "--name", "."), "exit status:", p.poll())
        raise


def activate(wid, sheet=True):
    name = title(wid)

    def program_sees_it():
        if not READER or not sheet:
            return True
        return any(w.name == name and READER.has(w, READER.pyatspi.STATE_ACTIVE) for w in READER.app if w is not None)

    def active():
        if xdo("getactivewindow") == wid and program_sees_it():
            return True
        # The window manager may pass over a request made while it maps
        # another window: ask again.
        subprocess.run(["xdotool", "windowactivate", wid], capture_output=True, timeout=LIMIT)
        time.sleep(0.3)
        return xdo("getactivewindow") == wid and program_sees_it()
    wait_for(f"window {wid} ({name!r}) to be active", active)


READER = None


# ------------------------------------------------------------ screen reader

class Reader:
    """The program's window as a screen reader sees it, read anew each time."""

    def __init__(self, pid):
        import pyatspi
        from gi.repository import Atspi
        self.pyatspi, self.Atspi = pyatspi, Atspi
        self.app = wait_for("the program on the accessibility bus", lambda: self.find_app(pid))
        global READER
        READER = self

    def find_app(self, pid):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == pid:
                app.set_cache_mask(self.Atspi.Cache.NONE)
                return app
        return None

    def all(self):
        out = []

        def walk(acc):
            out.append(acc)
            for child in acc:
                if child is not None:
                    walk(child)
        walk(self.app)
        return out

    def has(self, acc, state):
        return acc.getState().contains(state)

    def showing(self, role, name=None):
        S = self.pyatspi
        for acc in self.all():
            if acc.getRoleName() == role and (name is None or acc.name == name) and self.has(acc, S.STATE_SHOWING):
                yield acc

    def one(self, role, name=None):
        return wait_for(f"a {role} {name!r} on screen", lambda: next(self.showing(role, name), None))

    def active_tab(self):
        # Qt names the tab list after its current tab.
        return next((a.name for a in self.showing("page tab list")), None)

    def enabled(self, acc):
        return self.has(acc, self.pyatspi.STATE_ENABLED)

    def focus(self, acc):
        acc.queryComponent().grabFocus()
        wait_for(f"the focus on {acc.name!r}", lambda: self.has(acc, self.pyatspi.STATE_FOCUSED))

    def text(self, acc):
        t = acc.queryText()
        return t.getText(0, t.characterCount)

    def show_tab(self, caption):
        tab = self.one("page tab", caption)
        tab.queryAction().doAction(0)  # press, as a screen reader user would
        wait_for(f"the tab {caption}", lambda: self.active_tab() == caption)


# ------------------------------------------------------------ the tests

def check(cond, what):
    if not cond:
        raise AssertionError(what)
    print("ok:", what)


def test_keys(s, program, info, fixtures):
    # A binary of another name is still "orvane" to the desktop.
    renamed = os.path.join(s.tmp, "my-viewer")
    shutil.copy(program, renamed)

    out = subprocess.run([renamed, "--version"], capture_output=True, text=True, timeout=LIMIT)
    check(out.returncode == 0 and out.stdout == "orvane 1.0\n", "--version prints the version and exits")
    out = subprocess.run([renamed, "--help"], capture_output=True, text=True, timeout=LIMIT)
    check(out.returncode == 0 and out.stdout.startswith("Usage: orvane [FILE]"), "--help prints the usage and exits")

    # "-- --help" opens a file named --help; Return on the tab bar is OK.
    work = os.path.join(s.tmp, "work")
    os.mkdir(work)
    shutil.copy(os.path.join(fixtures, "audio-mp2-48k.mp2"), os.path.join(work, "--help"))
    p = s.start(renamed, ["--", "--help"], cwd=work)
    wid = sheet_window(p, os.path.join(work, "--help"))
    activate(wid)
    key("Return")
    check(p.wait(LIMIT) == 0, "'-- --help' opens the file --help; Return off the buttons is OK and ends it")

    # A name that cannot be opened: one line on standard error, then the
    # window as for no file. Ctrl+Q closes it.
    p = s.start(renamed, ["/nonexistent/clip.mpg"])
    wid = sheet_window(p, "Orvane")
    activate(wid)
    key("ctrl+q")
    check(p.wait(LIMIT) == 0, "Ctrl+Q closes the window")
    err = p.stderr.read().decode()
    check("orvane: /nonexistent/clip.mpg: No such file or directory\n" in err, "the unopened name is said on stderr")

    # The main run: a system stream.
    mpg = os.path.join(fixtures, "sys-mplex.mpg")
    p = s.start(renamed, [mpg])
    wid = sheet_window(p, mpg)
    r = Reader(p.pid)
    activate(wid)
    check(r.active_tab() == "System", "the sheet opens on the System tab")

    # An ordinary top-level window of class orvane that can be minimised.
    props = subprocess.run(["xprop", "-id", wid], capture_output=True, text=True).stdout
    check('WM_CLASS(STRING) = "orvane", "orvane"' in props, "WM_CLASS is orvane whatever the binary is called")
    check("_NET_WM_WINDOW_TYPE_NORMAL" in props and "WM_TRANSIENT_FOR" not in props and
          "_NET_WM_STATE_MODAL" not in props, "a normal window, not transient, not modal")
    subprocess.run(["xdotool", "windowminimize", "--sync", wid], capture_output=True, timeout=LIMIT)
    wait_for("the window to be iconic", lambda: "Iconic" in subprocess.run(
        ["xprop", "-id", wid, "WM_STATE"], capture_output=True, text=True).stdout)
    print("ok: the window manager minimises it")
    activate(wid)

    # Return on the focused unit button presses it.
    rate = r.one("label", "1.411 Mbit/s")
    unit = r.one("push button", "->bytes")
    r.focus(unit)
    key("Return")
    wait_for("kByte/s", lambda: r.one("push button", "->bits") and rate.name == "172 kByte/s")
    check(p.poll() is None, "Return on the unit button toggles the unit and the program stays")

    # A window over the sheet goes away: the page is painted again, and its
    # paint writes the bit form back (the caption stays).
    cover = subprocess.Popen(["xmessage", "-title", "orvane-test-cover", "-geometry", "1000x740+0+0", "cover"],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    s.children.append(cover)
    wait_for("the covering window", lambda: xdo("search", "--onlyvisible", "--name", "^orvane-test-cover$"))
    check(rate.name == "172 kByte/s", "covered, the rate still reads kByte/s")
    cover.terminate()
    cover.wait(LIMIT)
    wait_for("the paint after the cover went", lambda: rate.name == "1.411 Mbit/s")
    check(unit.name == "->bits", "uncovered, the page paints the bit form again; the caption stays ->bits")

    # Ctrl+PageDown and Ctrl+PageUp move between tabs.
    activate(wid)
    key("ctrl+Page_Down")
    wait_for("Video 01", lambda: r.active_tab() == "Video 01")
    key("ctrl+Page_Up", "ctrl+Page_Up")
    wait_for("Program", lambda: r.active_tab() == "Program")
    print("ok: Ctrl+PageDown and Ctrl+PageUp move between tabs")

    # Ctrl+C copies the report orvane-info prints for the file.
    key("ctrl+c")
    expected = subprocess.run([info, mpg], capture_output=True, text=True).stdout
    wait_for("the report on the clipboard", lambda: subprocess.run(
        ["xclip", "-selection", "clipboard", "-o"], capture_output=True, text=True, timeout=LIMIT).stdout == expected)
    print("ok: Ctrl+C copies the report")

    # Return on Play plays.
    play = r.one("push button", "Play")
    check(r.enabled(play), "Play is enabled with a file open")
    r.focus(play)
    key("Return")
    wait_for("the desktop to be asked to open the file",
             lambda: open(s.opened).read() == "file://" + mpg + "\n")
    print("ok: Return on Play hands the file to the desktop")

    # F1 opens the help in a window of its own that does not block the
    # sheet; a second F1 raises the same one.
    key("F1")
    helps = wait_for("the help window", lambda: windows_of(p.pid, "Orvane Help"))
    activate(wid)
    key("ctrl+Page_Down")
    wait_for("the next tab with help open", lambda: r.active_tab() == "System")
    key("F1")
    wait_for("the help window to be active again", lambda: xdo("getactivewindow") == helps[0])
    again = windows_of(p.pid, "Orvane Help")
    check(again == helps, f"help does not block the sheet and is shown once ({helps} then {again})")
    activate(helps[0], sheet=False)
    key("Escape")
    wait_for("the help window to close", lambda: not windows_of(p.pid, "Orvane Help"))
    check(p.poll() is None, "Escape in the help window closes only the help")
    # Return on the Help button opens it.
    activate(wid)
    r.focus(r.one("push button", "Help"))
    key("Return")
    helps = wait_for("the help window from Return on Help", lambda: windows_of(p.pid, "Orvane Help"))
    activate(helps[0], sheet=False)
    key("Escape")
    wait_for("the help window to close", lambda: not windows_of(p.pid, "Orvane Help"))
    print("ok: Return on Help opens the help")

    # Ctrl+O from the System page: the file dialog. A file that is not MPEG
    # is reported; when the box closes the page under it is painted, and
    # Play follows the closed file.
    activate(wid)
    key("ctrl+o")
    dialog = wait_for("the file dialog", lambda: windows_of(p.pid, "Open"))[0]
    activate(dialog, sheet=False)
    notmpeg = os.path.join(fixtures, "not-mpeg.txt")
    subprocess.run(["xdotool", "type", "--delay", "30", notmpeg], check=True)

    def box():
        if windows_of(p.pid, "Open"):
            key("Return")  # the first may only close the completion list
            return None
        # (While the box is up the file is open, and the sheet may take its
        # name as caption too.)
        return next((w for w in windows_of(p.pid, notmpeg) if w != wid), None)
    report = wait_for("the not-MPEG report", box)
    check(r.active_tab() == "Program", "the report is over the Program page")
    activate(report, sheet=False)
    key("Return")
    wait_for("the report to close", lambda: report not in windows_of(p.pid))
    wait_for("Play to follow the closed file", lambda: not r.enabled(r.one("push button", "Play")))
    print("ok: after the report box closes the page paints and Play is disabled")

    # Return on Open... opens the dialog; Escape there leaves the sheet.
    r.focus(r.one("push button", "Open..."))
    key("Return")
    dialog = wait_for("the file dialog", lambda: windows_of(p.pid, "Open"))[0]
    activate(dialog, sheet=False)
    key("Escape")
    wait_for("the dialog to close", lambda: not windows_of(p.pid, "Open"))
    check(p.poll() is None, "Return on Open... opens the dialog; Escape closes only the dialog")

    # Escape on the sheet is Cancel.
    activate(wid)
    key("Escape")
    check(p.wait(LIMIT) == 0, "Escape is Cancel and ends the program")


def test_screen_reader(s, program, info, fixtures):
    mpg = os.path.join(fixtures, "sys-mplex.mpg")
    report = json.loads(subprocess.run([info, "--json", mpg], capture_output=True, text=True).stdout)["files"][0]
    p = s.start(program, [mpg])
    sheet_window(p, mpg)
    r = Reader(p.pid)

    def described(name, description, lit):
        # A grey indicator says that it is not set.
        if not lit:
            description = (description[:-len(" set")] + " not set" if description.endswith(" set")
                           else description + ": not set")
        acc = r.one("label", name)
        check(acc.description == description and r.enabled(acc) == lit,
              f"{name!r}: {description!r}, {'lit' if lit else 'grey'}")

    def labelled_by(acc):
        return [rel.getTarget(0).name for rel in acc.getRelationSet()
                if rel.getRelationType() == r.pyatspi.RELATION_LABELLED_BY]

    sysinfo = report["system"]
    for label, key_ in (("Audio_bound:", "audioBound"), ("Video_bound:", "videoBound"),
                        ("# stream id's in header:", "streamCount")):
        field = r.one("text", label)
        check(r.text(field) == str(sysinfo[key_]), f"the field named {label!r} reads {sysinfo[key_]}")
    bar = r.one("image", "Bitrate bar")
    check(bar.description == "%.3f Mbit/s of 1.5" % min(sysinfo["rateBound"] * 1e-6, 1.5),
          "the System bar describes its value")
    described("Fixed bitrate", "Fixed bitrate flag set", sysinfo["fixedBitrate"])
    described("CSPS", "Constrained parameters flag set", sysinfo["csps"])
    described("Audio lock", "Audio lock flag set", sysinfo["audioLock"])
    described("Video lock", "Video lock flag set", sysinfo["videoLock"])

    r.show_tab("Video 01")
    video = report["video"]
    bar = r.one("image", "Bitrate bar")
    check(bar.description == "%.3f Mbit/s of 1.5" % min(video["bitRate"] * 1e-6, 1.5),
          "the Video bar describes its value")
    described("CSPS", "Constrained parameters flag set", video["csps"])
    described("Load matrix", "Load intra quantiser matrix flag set", video["loadMatrix"])
    check(labelled_by(r.one("label", video["vbvSizeText"])) == ["VBV buffer size:"],
          "the VBV value is labelled by its label")
    # The frame's bare numbers are heard by their names, their text read.
    for name, value in (("Width", str(video["width"])), ("Height", str(video["height"])),
                        ("Frame rate", video["frameRateText"])):
        check(r.text(r.one("label", name)) == value, f"the value named {name!r} reads {value!r}")
    r.one("image", "Orvane, MPEG properties viewer")
    print("ok: the logo is an image with a name")

    r.show_tab("Audio 01")
    audio = report["audio"]
    bar = r.one("image", "Bitrate bar")
    check(bar.description == "%d kbit/s of 224" % (audio["bitrate"] // 1000), "the Audio bar describes its value")
    described("Copyright", "Copyright bit set", audio["copyright"])
    described("Original", "Original bit set", audio["original"])
    described("Padding", "Padding bit set", audio["padding"])
    described("Protection bit", "Protection bit set", audio["protectionBit"])
    described(audio["layerText"], "Layer " + audio["layerText"], True)
    check(labelled_by(r.one("label", audio["sampleRateText"])) == ["Sample freq.:"], "the sample frequency is labelled by its label")
    p.terminate()
    p.wait(LIMIT)


def focused(r):
    return next((a for a in r.all() if a is not None and r.has(a, r.pyatspi.STATE_FOCUSED)
                 # (Qt marks the current tab focused too.)
                 and a.getRoleName() not in ("frame", "dialog", "window", "filler", "panel", "page tab")), None)


def iconic(wid):
    return "Iconic" in subprocess.run(["xprop", "-id", wid, "WM_STATE"], capture_output=True, text=True).stdout


def test_locale(s, program, info, fixtures):
    # Under a locale with a decimal comma the texts are the program's own.
    if "de_DE.utf8" not in subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split():
        print("the locale de_DE.UTF-8 is missing (./test.sh generates it)")
        sys.exit(SKIP)
    os.environ.update(LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8")
    mpg = os.path.join(fixtures, "sys-mplex.mpg")
    p = s.start(program, [mpg])
    wid = sheet_window(p, mpg)
    r = Reader(p.pid)
    activate(wid)
    r.one("label", "1.411 Mbit/s")
    check(r.one("image", "Bitrate bar").description == "1.411 Mbit/s of 1.5", "the System page and its bar: 1.411")
    r.show_tab("Video 01")
    r.one("label", "1.152 Mbit/s")
    check(r.one("image", "Bitrate bar").description == "1.152 Mbit/s of 1.5", "the Video page and its bar: 1.152")
    r.show_tab("Audio 01")
    check(r.one("label", "44.1 kHz") is not None, "the Audio page: 44.1 kHz")
    unit = r.one("push button", "->bytes")
    r.focus(unit)
    key("Return")
    check(r.one("label", "27.33 kByte/s") is not None, "the Audio page in kByte/s: 27.33")
    # Ctrl+C copies what orvane-info prints, in this locale as in any.
    activate(wid)
    key("ctrl+c")
    expected = subprocess.run([info, mpg], capture_output=True, text=True).stdout
    check("1.411 Mbit/s" in expected, "orvane-info prints 1.411 under the same locale")
    wait_for("the report on the clipboard", lambda: subprocess.run(
        ["xclip", "-selection", "clipboard", "-o"], capture_output=True, text=True, timeout=LIMIT).stdout == expected)
    print("ok: Ctrl+C copies orvane-info's report")
    p.terminate()
    p.wait(LIMIT)


def test_focus(s, program, info, fixtures):
    mpg = os.path.join(fixtures, "sys-mplex.mpg")
    p = s.start(program, [mpg])
    wid = sheet_window(p, mpg)
    r = Reader(p.pid)
    activate(wid)
    # The sheet opens with the focus on the tab row: the first Tab goes to
    # the page's first control.
    key("Tab")
    wait_for("the first Tab on the System page's unit button", lambda: focused(r).name == "->bytes")
    print("ok: the first Tab goes from the tab row into the page")

    # Ctrl+Tab and Ctrl+Shift+Tab with the focus on the sheet's buttons.
    r.focus(r.one("push button", "OK"))
    key("ctrl+Tab")
    wait_for("Ctrl+Tab from OK", lambda: r.active_tab() == "Video 01")
    r.focus(r.one("push button", "Help"))
    key("ctrl+shift+Tab")
    wait_for("Ctrl+Shift+Tab from Help", lambda: r.active_tab() == "System")
    r.focus(r.one("push button", "Cancel"))
    key("ctrl+shift+Tab")
    wait_for("Ctrl+Shift+Tab from Cancel", lambda: r.active_tab() == "Program")
    print("ok: Ctrl+Tab and Ctrl+Shift+Tab move between tabs with the focus on OK, Help or Cancel")

    # Tab: the tab row, the page's controls, then OK, Cancel, (Apply) and Help.
    r.focus(r.one("page tab list"))
    order = []
    for _ in range(5):
        key("Tab")
        time.sleep(0.3)
        acc = wait_for("a focused control", lambda: focused(r))
        order.append(acc.name)
    check(order == ["Open...", "Play", "OK", "Cancel", "Help"], f"Tab goes through the page, then the buttons: {order}")

    # Help: F1 shows it again when minimised; Tab leaves its text; it reads
    # as a document with headings and links; Ctrl+W and Ctrl+Q close it.
    activate(wid)
    key("F1")
    help_wid = wait_for("the help window", lambda: windows_of(p.pid, "Orvane Help"))[0]
    doc = r.one("document frame", "Orvane Help")
    parts = [(c.getRoleName(), c.name) for c in doc if c is not None]
    check(("heading", "Opening a file") in parts and ("link", "Opening a file") in parts,
          "the help is a document with headings and links")
    activate(help_wid, sheet=False)
    r.focus(doc)
    key("Tab")
    wait_for("the focus off the text", lambda: (focused(r) or doc).name == "Close")
    print("ok: Tab leaves the help text for its Close button")
    key("shift+Tab")
    wait_for("the focus back on the text", lambda: focused(r).name == "Orvane Help")
    subprocess.run(["xdotool", "windowminimize", "--sync", help_wid], capture_output=True, timeout=LIMIT)
    wait_for("the help to be minimised", lambda: iconic(help_wid))
    activate(wid)
    key("F1")
    wait_for("the help shown again", lambda: not iconic(help_wid) and xdo("getactivewindow") == help_wid)
    print("ok: F1 shows the minimised help again")
    for keys in ("ctrl+w", "ctrl+q"):
        if not windows_of(p.pid, "Orvane Help"):
            activate(wid)
            key("F1")
            wait_for("the help window", lambda: windows_of(p.pid, "Orvane Help"))
        activate(windows_of(p.pid, "Orvane Help")[0], sheet=False)
        key(keys)
        wait_for(f"{keys} to close the help", lambda: not windows_of(p.pid, "Orvane Help"))
        check(p.poll() is None, f"{keys} in the help window closes only the help")

    # Open... with a name too long for the name buffer: said, and the file stays.
    deep = os.path.join(s.tmp, "d" * 200)
    os.mkdir(deep)
    long_name = os.path.join(deep, "n" * (300 - len(deep)) + ".mpg")
    shutil.copy(mpg, long_name)
    activate(wid)
    tabs = [t.name for t in r.showing("page tab")]
    key("ctrl+o")
    dialog = wait_for("the file dialog", lambda: windows_of(p.pid, "Open"))[0]
    activate(dialog, sheet=False)
    subprocess.run(["xdotool", "type", "--delay", "5", long_name], check=True)

    def box():
        if windows_of(p.pid, "Open"):
            key("Return")
            return None
        return next(iter(windows_of(p.pid, "orvane")), None)
    said = wait_for("the box saying the name is too long", box)
    check(any("too long" in (a.name or "") for a in r.showing("label")), "the box says the name is too long")
    activate(said, sheet=False)
    key("Return")
    wait_for("the box to close", lambda: said not in windows_of(p.pid))
    check([t.name for t in r.showing("page tab")] == tabs and title(wid) == mpg,
          "the open file and its pages stay")
    check(r.enabled(r.one("push button", "Play")), "Play stays enabled")
    p.terminate()
    p.wait(LIMIT)


def test_streams(s, program, info, fixtures):
    # A DVD with two MP2 tracks: a page for each, and the Streams page whose
    # list the keyboard reaches and a screen reader reads cell by cell, with
    # the whole-file pass's figures once it has ended.
    mpg = os.path.join(fixtures, "ps-dvd-2mp2.mpg")
    report = json.loads(subprocess.run([info, "--json", "--count", mpg],
                                       capture_output=True, text=True).stdout)["files"][0]
    p = s.start(program, [mpg])
    wid = sheet_window(p, mpg)
    r = Reader(p.pid)
    tabs = [a.name for a in r.showing("page tab")]
    check(tabs == ["Program", "System", "Video 01", "Audio 01", "Audio 02", "Streams", "Disc", "Rate"],
          f"the tabs of a DVD with two audio streams: {tabs}")
    second = [x for x in report["streams"] if x["idText"] == "C1"][0]
    r.show_tab("Audio 02")
    check(r.one("label", "%d kbit/s" % (second["bitRate"] // 1000)) is not None,
          "Audio 02 shows the second audio stream's bit rate")
    r.show_tab("Streams")
    wait_for("the whole-file pass to end", lambda: r.one("label", "Counted over the whole file."))
    lists = wait_for("the list of streams", lambda: [a for a in r.all() if a.name == "Streams"
                                                     and a.getRoleName() in ("tree table", "table", "tree", "list")
                                                     and r.has(a, r.pyatspi.STATE_SHOWING)] or None)
    table = lists[0].queryTable()
    rows = [[table.getAccessibleAt(i, k).name for k in range(table.nColumns)] for i in range(table.nRows)]
    want = [[x["idText"], x["kind"], x["summaryText"], x["figuresText"]] for x in report["streams"]]
    check(rows == want, f"the list reads every stream, id, kind and values: {rows}")
    check(table.getColumnHeader(2).name == "Format and values", "its columns are named")
    activate(wid)
    for _ in range(6):
        if r.has(lists[0], r.pyatspi.STATE_FOCUSED):
            break
        key("Tab")
        time.sleep(0.2)
    check(r.has(lists[0], r.pyatspi.STATE_FOCUSED), "Tab reaches the list")
    key("ctrl+c")
    expected = subprocess.run([info, mpg], capture_output=True, text=True).stdout
    wait_for("the report with its Streams section on the clipboard", lambda: subprocess.run(
        ["xclip", "-selection", "clipboard", "-o"], capture_output=True, text=True, timeout=LIMIT).stdout == expected)
    check("\n  Streams\n" in expected and "\n    C1 audio:  " in expected, "Ctrl+C copies the report with the stream list")
    p.terminate()
    p.wait(LIMIT)


def screenshot(wid, path):
    subprocess.run(["import", "-window", wid, path], check=True, capture_output=True, timeout=LIMIT)
    # Kept beside the test's own files when asked (docs/screens takes them).
    keep = os.environ.get("ORVANE_KEEP_SCREENS")
    if keep:
        shutil.copy(path, os.path.join(keep, os.path.basename(path)))


def colour_count(path, rgb):
    """How many pixels of the picture have the colour (r, g, b)."""
    out = subprocess.run(["convert", path, "-format", "%c", "histogram:info:-"], capture_output=True, text=True,
                         timeout=LIMIT).stdout
    want = "(%d,%d,%d" % rgb
    return sum(int(line.split(":")[0]) for line in out.splitlines() if line.split(":")[1].strip().replace(" ", "")
               .startswith(want))


def test_disc(s, program, info, fixtures, dark_program=None):
    # A Video CD-style file: the Disc page's verdict and rules as
    # orvane-info --check gives them, read over the accessibility bus; the
    # drop-down list reached and changed by keyboard; the Rate page's graph
    # described with the chosen target's limit; both pages on screen in the
    # desktop's palette and in a dark one.
    mpg = os.path.join(fixtures, "sys-mplex.mpg")

    def checked(target):
        out = subprocess.run([info, "--json", "--check", target, mpg], capture_output=True, text=True).stdout
        return json.loads(out)["files"][0]["disc"]
    marks = {"pass": "\u2713 pass", "fail": "\u2717 fail", "not measured": "\u2013 not measured"}
    for look, prog in (("", program), ("dark-", dark_program)):
        if prog is None or not os.path.exists(prog):
            print("the dark program is missing: no dark look")
            continue
        p = s.start(prog, [mpg])
        wid = sheet_window(p, mpg)
        r = Reader(p.pid)
        tabs = [a.name for a in r.showing("page tab")]
        check(tabs[-3:] == ["Streams", "Disc", "Rate"], f"Disc and Rate follow Streams: {tabs}")
        r.show_tab("Disc")
        wait_for("the whole-file pass to end", lambda: r.one("label", "Checked over the whole file."))
        best = checked("auto")
        r.one("label", "Best fit, " + best["targetText"] + ": " + ("%d rule%s fail%s" % (
            best["failed"], "" if best["failed"] == 1 else "s", "s" if best["failed"] == 1 else "")
            if best["failed"] else "all %d rules pass" % len(best["rules"])))
        print("ok: the verdict's line names the best fit")
        rules = wait_for("the list of rules", lambda: next((a for a in r.all() if a is not None and a.name == "Disc rules"
                                                            and r.has(a, r.pyatspi.STATE_SHOWING)
                                                            and a.getRoleName() in ("tree table", "table", "tree", "list")),
                                                           None))
        table = rules.queryTable()
        rows = [[table.getAccessibleAt(i, k).name for k in range(table.nColumns)] for i in range(table.nRows)]
        want = [[x["name"], marks[x["result"]], x["measured"], x["limit"]] for x in best["rules"]]
        check(rows == want, f"the list reads every rule, its mark, figure and limit: {rows[:3]}...")
        check([table.getColumnHeader(k).name for k in range(4)] == ["Rule", "Result", "Measured", "Limit"],
              "its columns are named")
        if look:
            screenshot(wid, os.path.join(s.tmp, "sys-mplex-dark-disc.png"))
        else:
            screenshot(wid, os.path.join(s.tmp, "sys-mplex-disc.png"))

        # The drop-down list by keyboard: Tab from the tab row, Down to the
        # next target; the line follows.
        activate(wid)
        r.focus(r.one("page tab list"))
        key("Tab")
        combo = wait_for("the focus on the drop-down list",
                         lambda: (lambda a: a if a and a.getRoleName() == "combo box" else None)(focused(r)))
        labels = [rel.getTarget(0).name for rel in combo.getRelationSet()
                  if rel.getRelationType() == r.pyatspi.RELATION_LABELLED_BY]
        check(combo.name == "Best fit" and labels == ["Check for:"],
              f"Tab from the tab row reaches the drop-down list, heard as its entry and its label: {combo.name!r}, {labels}")
        key("Down")
        vcd = checked("vcd")
        wait_for("the verdict for Video CD", lambda: next((a for a in r.showing("label")
                                                          if (a.name or "").startswith(vcd["targetText"] + ":")), None))
        print("ok: Down in the drop-down list checks for Video CD 2.0")
        key("Tab")
        wait_for("Tab on to the rules", lambda: (focused(r) or combo).name == "Disc rules")
        print("ok: Tab goes on from the drop-down list to the rules")

        r.show_tab("Rate")
        graph = r.one("image", "Video rate over time")
        limit = vcd["videoRateLimit"]
        text = "%d.%02d" % ((limit + 5000) // 1000000, (limit + 5000) // 10000 % 100)
        text = text.rstrip("0").rstrip(".")
        wait_for("the graph's description", lambda: graph.description.startswith("Video rate ")
                 and (", limit %s;" % text) in graph.description)
        check("buffer" in graph.description, f"the graph is described with the target's limit: {graph.description!r}")
        shot = os.path.join(s.tmp, "sys-mplex-%srate.png" % look)
        screenshot(wid, shot)
        if look:
            # The bars in the dark palette's selection colour, the page dark.
            check(colour_count(shot, (42, 130, 218)) > 2000, "the dark Rate page draws its bars in the selection colour")
            check(colour_count(shot, (53, 53, 53)) > 20000, "the dark Rate page stays dark")
        p.terminate()
        p.wait(LIMIT)


def main():
    mode, program, info, fixtures = sys.argv[1:5]
    dark_program = sys.argv[5] if len(sys.argv) > 5 else None
    need_tools()
    if "ORVANE_IN_SESSION_BUS" not in os.environ:
        # A home of our own, in which a session bus of our own runs (the
        # accessibility bus starts on it); private-home.py ends whatever is
        # left of them and removes the home however the test ends.
        os.environ["ORVANE_IN_SESSION_BUS"] = "1"
        private_home = os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "support", "private-home.py")
        os.execv(sys.executable, [sys.executable, private_home, "dbus-run-session", "--", sys.executable] + sys.argv)
    s = Session()
    try:
        s.open()
        args = [s, os.path.realpath(program), os.path.realpath(info), os.path.realpath(fixtures)]
        if mode == "disc":
            test_disc(*args, dark_program=os.path.realpath(dark_program) if dark_program else None)
        else:
            {"keys": test_keys, "screen-reader": test_screen_reader, "locale": test_locale, "focus": test_focus,
             "streams": test_streams}[mode](*args)
    finally:
        s.close()
    print("all passed")


if __name__ == "__main__":
    main()
