#!/usr/bin/python3
"""The program read through the desktop's accessibility bus, as a screen reader reads it.

Starts its own X server with a window manager, a private session bus and at-spi2's accessibility
bus (tests/support/desktop_session.py), runs the program given as the first argument on them,
works it with real key presses and clicks (xdotool) and reads it, and the focus events it sends,
with Debian's AT-SPI bindings (pyatspi). Everything it starts is ended again, also when a check
fails or a wait runs out. Runs as root without a display. Exit status 0 when every check holds.

Debian's own Python is needed (/usr/bin/python3): pyatspi is a Debian package, not a PyPI one.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import desktop_session  # noqa: E402
from desktop_session import Failed, wait_for  # noqa: E402

MES_STEPS = ("Dissolve 0.9760 g free acid in about 80 ml of pure water. "
             "Titrate with 1 M NaOH to pH 6.5 at 25\u00b0C. Make up volume to 100 ml.")


_main_context = None


def pump_events():
    if _main_context is not None:
        while _main_context.iteration(False):
            pass


desktop_session.pump_with(pump_events)


def main():
    if len(sys.argv) != 2:
        print("usage: screen_reader_atspi.py PROGRAM", file=sys.stderr)
        return 2
    program = sys.argv[1]
    workdir = tempfile.mkdtemp(prefix="taloren-atspi-")
    processes = desktop_session.Processes(workdir)
    try:
        env = desktop_session.start_desktop(processes, workdir)
        # The reader's listeners are registered first: the program learns at its start which
        # events anyone listens to, and a listener that comes while it starts may go unheard.
        reader = ScreenReader(env)
        processes.start("program", [program], desktop_session.program_environment(env))
        reader.run()
        return 0
    except Exception as failure:
        print(f"FAIL: {failure!r}", file=sys.stderr)
        processes.print_logs(["program", "session-bus", "openbox", "xvfb"])
        return 1
    finally:
        processes.end_all()
        shutil.rmtree(workdir, ignore_errors=True)


# The reader proper: imported only once the buses exist, since pyatspi connects on import.

class ScreenReader:
    def __init__(self, env):
        global _main_context
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import GLib
        import pyatspi
        self.pyatspi = pyatspi
        self.env = env
        _main_context = GLib.MainContext.default()
        self.descriptions = []  # (entry name, description) as announced
        pyatspi.Registry.registerEventListener(self.description_changed,
                                               "object:property-change:accessible-description")
        self.focus_events = []  # (role, name) of every object named as focused, in order
        pyatspi.Registry.registerEventListener(self.focused, "focus:")

    def focused(self, event):
        try:
            self.focus_events.append((event.source.getRole(), event.source.name))
        except Exception:
            self.focus_events.append((None, None))

    def expect_focus_event(self, what, since, role, name):
        """The object last named as focused on the bus, after the focus events seen until since,
        is the one with this role and name: the one a screen reader reads."""
        wanted = (role, name)
        try:
            wait_for(lambda: self.focus_events[since:] and self.focus_events[-1] == wanted,
                     f"focus event for {name}")
        except Failed:
            named = [f"{r.value_nick if r is not None else r} {n!r}"
                     for r, n in self.focus_events[since:]]
            raise Failed(f"{what}: focus events for {named}, wanted the last for {name}")
        print(f"{what}: focus event for {name!r}")
    def description_changed(self, event):
        try:
            self.descriptions.append((event.source.name, event.source.description))
        except Exception:
            pass

    # Finding things.

    def application_window(self, title):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for window in app:
                if window is not None and window.name == title:
                    return window
        return None

    def window(self, title):
        return wait_for(lambda: self.showing(self.application_window(title)),
                        f"window \"{title}\"")

    def showing(self, accessible):
        if accessible is not None and accessible.getState().contains(
                self.pyatspi.STATE_SHOWING):
            return accessible
        return None

    def descendants(self, root):
        stack = [root]
        while stack:
            node = stack.pop()
            yield node
            stack.extend(child for child in reversed(list(node)) if child is not None)

    def find(self, root, role, name=None):
        for node in self.descendants(root):
            if node.getRole() == role and (name is None or node.name == name):
                return node
        return None

    def control(self, root, role, name):
        return wait_for(lambda: self.find(root, role, name),
                        f"{role} named \"{name}\" in {root.name}")

    def text(self, accessible):
        text = accessible.queryText()
        return text.getText(0, text.characterCount)

    def dump(self, root, depth=0):
        for node in [root]:
            print("  " * depth + f"{node.getRoleName()} \"{node.name}\" "
                  f"\"{node.description}\"")
            for child in node:
                if child is not None:
                    self.dump(child, depth + 1)

    def keys(self, *keys):
        desktop_session.keys(self.env, *keys)

    def type(self, text):
        desktop_session.type_text(self.env, text)

    # Checks. Each one says what it read, so the log is the screen reader's transcript.

    def expect(self, what, actual, wanted):
        print(f"{what}: {actual!r}")
        if actual != wanted:
            raise Failed(f"{what}: read {actual!r}, wanted {wanted!r}")

    def selected_entries(self, lst):
        # Qt 6.4 gives lists no selection interface on the bus; the entries carry the state.
        return [entry for entry in lst if entry.getState().contains(self.pyatspi.STATE_SELECTED)]

    def holds_focus(self, node):
        return node.getState().contains(self.pyatspi.STATE_FOCUSED)

    def expect_focus(self, root, role, name, value=None):
        """The focus reaches the control with this role and name, and it alone, by Tab or a key;
        then its value is read. A list's entries and a combo box's edit part are left out: an
        item view reports its current entry as focused even while the view has not the focus."""
        pa = self.pyatspi

        def focused_controls():
            return [node for node in self.descendants(root)
                    if self.holds_focus(node) and node.getRole() != pa.ROLE_LIST_ITEM and
                    not (node.parent is not None and node.parent.getRole() == pa.ROLE_COMBO_BOX)]

        def reached():
            holders = focused_controls()
            if len(holders) == 1 and holders[0].getRole() == role and holders[0].name == name:
                return holders[0]
            return None

        try:
            node = wait_for(reached, f"focus on {name}")
        except Failed:
            holders = [f"{node.getRoleName()} {node.name!r}" for node in focused_controls()]
            raise Failed(f"focus on {holders}, wanted {name}")
        print(f"focus: {node.getRoleName()} {node.name!r}")
        if value is not None:
            self.expect(f"  value of {name}", self.value(node), value)
        return node

    def value(self, node):
        """What a screen reader reads as a control's value."""
        pa = self.pyatspi
        if node.getRole() == pa.ROLE_LIST:
            return "|".join(entry.name for entry in self.selected_entries(node))
        if node.getRole() == pa.ROLE_COMBO_BOX:
            edit = self.find(node, pa.ROLE_TEXT)
            return self.text(edit) if edit is not None else None
        if node.getRole() == pa.ROLE_PUSH_BUTTON:
            return ""
        return self.text(node)

    def run(self):
        pa = self.pyatspi
        main = self.window("Taloren Morvane")
        lst = self.control(main, pa.ROLE_LIST, "Suitable buffer components")
        self.expect_focus(main, pa.ROLE_TEXT, "pH", "")
        self.expect("recipe box at start", self.control(main, pa.ROLE_TEXT, "Recipe").name,
                    "Recipe")

        # The figures typed and each field left with Tab, as a user does.
        self.type("6.5")
        self.keys("Tab")
        self.expect_focus(main, pa.ROLE_TEXT, "Concentration (mM)", "")
        self.type("50")
        self.keys("Tab")
        self.expect_focus(main, pa.ROLE_TEXT, "Volume (ml)", "")
        self.type("100")
        since = len(self.focus_events)
        self.keys("Tab")
        self.expect_focus(main, pa.ROLE_LIST, "Suitable buffer components", "Bis-tris, pKa 6.46")
        # The entry the list shows selected is the focused object, not the list alone.
        self.expect_focus_event("Tab into the list", since, pa.ROLE_LIST_ITEM,
                                "Bis-tris, pKa 6.46")
        entries = [entry.name for entry in lst]
        self.expect("list entries", entries, ["Bis-tris, pKa 6.46", "Citrate, pKa 6.40",
                                              "MES, pKa 6.21", "ADA, pKa 6.91",
                                              "ACES, pKa 6.99"])

        # Tab goes round every control that takes input, each with its name and value.
        self.keys("Tab")
        self.expect_focus(main, pa.ROLE_TEXT, "pH", "6.5")
        self.keys("Tab")
        self.expect_focus(main, pa.ROLE_TEXT, "Concentration (mM)", "50.00")
        self.keys("Tab")
        self.expect_focus(main, pa.ROLE_TEXT, "Volume (ml)", "100")
        since = len(self.focus_events)
        self.keys("Tab")
        self.expect_focus(main, pa.ROLE_LIST, "Suitable buffer components", "Bis-tris, pKa 6.46")
        self.expect_focus_event("Tab round into the list", since, pa.ROLE_LIST_ITEM,
                                "Bis-tris, pKa 6.46")

        # Down twice in the list: the entry now selected carries the recipe's steps, and the
        # change was announced on the bus.
        self.keys("Down", "Down")
        wait_for(lambda: self.value(lst) == "MES, pKa 6.21", "MES selected")
        mes = self.selected_entries(lst)[0]
        self.expect("selected entry", mes.name, "MES, pKa 6.21")
        self.expect("its description", mes.description, MES_STEPS)
        try:
            wait_for(lambda: ("MES, pKa 6.21", MES_STEPS) in self.descriptions,
                     "announcement of the MES entry's description")
        except Failed:
            raise Failed(f"description changes announced: {self.descriptions}")
        print(f"announced: {self.descriptions[-1]!r}")
        others = [entry.description for entry in lst if entry.name != "MES, pKa 6.21"]
        self.expect("descriptions of the other entries", others, ["", "", "", ""])
        recipe = self.control(main, pa.ROLE_TEXT, "Recipe for MES buffer")
        shown = self.text(recipe)
        print(f"recipe box text: {shown!r}")
        if "Dissolve 0.9760 g free acid in about 80 ml of pure water" not in shown:
            raise Failed(f"recipe box reads {shown!r}")

        # File > Print by its access keys.
        self.keys("alt+f", "p")
        dialog = self.window("Print Buffer Recipe")
        combo = self.control(dialog, pa.ROLE_COMBO_BOX, "Printer")
        self.expect("printer combo box", combo.name, "Printer")
        self.expect("  its entry", self.value(combo), "LabJet")
        self.expect_focus(dialog, pa.ROLE_COMBO_BOX, "Printer", "LabJet")
        self.keys("Tab")
        self.expect_focus(dialog, pa.ROLE_TEXT, "Copies", "1")
        self.keys("Tab")
        self.expect_focus(dialog, pa.ROLE_PUSH_BUTTON, "Cancel")
        self.keys("Tab")
        self.expect_focus(dialog, pa.ROLE_PUSH_BUTTON, "Print")
        self.keys("Tab")
        self.expect_focus(dialog, pa.ROLE_COMBO_BOX, "Printer", "LabJet")
        since = len(self.focus_events)
        self.keys("Escape")
        wait_for(lambda: self.showing(self.application_window("Print Buffer Recipe")) is None,
                 "Print dialog closed")
        # The keyboard is back with the main window once the window manager has activated it, as
        # a user sees before typing on; keys sent earlier would reach no window.
        wait_for(lambda: main.getState().contains(pa.STATE_ACTIVE), "main window active again")
        # The list has the keyboard back, and with it the entry chosen before the dialog.
        self.expect_focus_event("Print dialog gone", since, pa.ROLE_LIST_ITEM, "MES, pKa 6.21")

        # Help > About: the focus is on OK, and the whole notice is readable all the same.
        self.keys("alt+h", "a")
        about = self.window("About Taloren Morvane")
        self.expect_focus(about, pa.ROLE_PUSH_BUTTON, "OK")
        notice = None
        for node in self.descendants(about):
            if node.getRole() == pa.ROLE_TEXT:
                notice = self.text(node)
        print(f"About text: {notice!r}")
        lines = (notice or "").replace("\u2029", "\n").splitlines()
        if len(lines) < 21 or lines[0] != "Taloren Morvane" or lines[1] != "Version 1.00":
            raise Failed(f"About text reads {notice!r}")
        # Tab leaves the keyboard on OK, and the notice, which passes it on, is not the object
        # last named as focused.
        since = len(self.focus_events)
        self.keys("Tab")
        self.expect_focus(about, pa.ROLE_PUSH_BUTTON, "OK")
        self.expect_focus_event("Tab in About", since, pa.ROLE_PUSH_BUTTON, "OK")
        since = len(self.focus_events)
        self.keys("space")
        wait_for(lambda: self.showing(self.application_window("About Taloren Morvane")) is None,
                 "About dialog closed")
        wait_for(lambda: main.getState().contains(pa.STATE_ACTIVE), "main window active again")
        self.expect_focus_event("About gone", since, pa.ROLE_LIST_ITEM, "MES, pKa 6.21")

        # A click on an entry from the pH field, whose new value rebuilds the list as the list
        # gets the keyboard: the entry then selected is the focused object.
        self.keys("Tab")
        self.expect_focus(main, pa.ROLE_TEXT, "pH", "6.5")
        self.type("7")
        x, y, width, height = lst[1].queryComponent().getExtents(pa.DESKTOP_COORDS)
        since = len(self.focus_events)
        subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                        "click", "1"], env=self.env, check=True, timeout=desktop_session.WAIT)
        self.expect_focus(main, pa.ROLE_LIST, "Suitable buffer components")
        wait_for(lambda: lst[0].name == "ACES, pKa 6.99", "the list rebuilt for pH 7.0")
        selected = wait_for(lambda: self.value(lst), "an entry selected")
        self.expect_focus_event("click into the rebuilt list", since, pa.ROLE_LIST_ITEM,
                                selected)


if __name__ == "__main__":
    sys.exit(main())
