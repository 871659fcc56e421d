#!/usr/bin/python3
"""The program as a blind user hears it: Debian's screen reader, orca, reads the running program
while the test works it with real key presses, and what orca says is compared with what the
window shows.

Usage: screen_reader_orca.py TARGET PROGRAM

TARGET is the program with recorded printers (screen_reader_target), PROGRAM the program itself,
whose recipe answers on the command line are what the window shows for the same values.

Everything runs on a desktop of the test's own (tests/support/desktop_session.py): X server,
window manager, session bus, accessibility bus, and settings, data and cache folders, so orca
starts with its defaults and the user's own settings are never read. Orca speaks to no sound
device: its speech server's address names a socket that does not exist and no server is
started for it, so it writes every line it says at once into its debug log, whose SPEECH
OUTPUT lines are what the user would hear.

A row that is not heard as the window shows it is noted and the test goes on; the exit status
is 1 when any row failed, and every such row is listed at the end. With TALOREN_KEEP_ORCA_LOG
set, the test's folder with orca's whole debug log stays for reading.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tty

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import desktop_session  # noqa: E402
from desktop_session import Failed, wait_for  # noqa: E402

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?\[?\{'established'", re.DOTALL)
VALUES = {"ph": "7.4", "concentration": "50", "volume": "250"}
REFUSED_PH = "Please Enter a numeric value between 1 and 13."
NO_PRINTER = "No Printer installed to this computer."
# How many review lines flat review may need from the list to the end of a window.
REVIEW_LINES = 12


class Orca:
    """Orca on the test's desktop; what it has said, read from its debug log."""

    def __init__(self, processes, env, workdir):
        self.env = env
        self.failures = []
        # Orca writes its debug log through a buffer that a file on disk would keep for as long
        # as a few kilobytes of log take; written to a terminal, every line goes out as it is
        # written. The test's own terminal, raw, read by a thread of its own.
        self.master, self.terminal = os.openpty()
        tty.setraw(self.terminal)
        self.lock = threading.Lock()
        self.text = ""
        self.copy = open(os.path.join(workdir, "orca-debug.out"), "w")
        threading.Thread(target=self.read_log, daemon=True).start()
        # No speech server: none at its address, and none started in its place (the speech
        # library would start the machine's own, with its sound output).
        speech_env = dict(env, SPEECHD_ADDRESS="unix_socket:" +
                          os.path.join(workdir, "no-speech-server"), SPEECHD_CMD="/bin/false")
        # Orca will not start while any other orca of the same user runs on the machine (a
        # user's own, another test's): in a process namespace of its own it sees none, and it
        # is never asked to replace one.
        namespace = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
        if os.getuid() != 0:
            namespace[1:1] = ["--user", "--map-root-user"]
        processes.start("orca", namespace + ["orca", "--debug-file",
                                             os.ttyname(self.terminal)], speech_env)
        wait_for(lambda: "Screen reader on." in self.spoken(), "orca's start", timeout=60)

    def read_log(self):
        while True:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            text = data.decode(errors="replace")
            with self.lock:
                self.text += text
                self.copy.write(text)

    def close(self):
        os.close(self.terminal)
        os.close(self.master)
        self.copy.close()

    def spoken(self):
        with self.lock:
            return SPOKEN.findall(self.text)

    def settle(self):
        """Until orca has done with what came before: its log stands still for a moment. The
        program hands each key to the screen reader first and waits a short time for its answer;
        an answer that comes late puts the program's queue of keys out of step, and a later key
        is lost. A user, too, waits for the speech before pressing on."""
        quiet = 0.4
        deadline = time.monotonic() + desktop_session.WAIT
        with self.lock:
            seen, since = len(self.text), time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.05)
            with self.lock:
                now = len(self.text)
            if now != seen:
                seen, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return

    def back_in_main_window(self):
        """Once the main window has opened, or a dialog or message has gone, until the window
        manager has given the keyboard to the main window: Qt takes the main window as active
        at once, and the window manager's own activation, which comes later under load, closes
        a menu opened before it."""
        wait_for(lambda: desktop_session.focused_window_name(self.env) == "Taloren Morvane",
                 "the main window with the keyboard again")

    def menu(self, access_key, first_item, item_key):
        """A menu opened by its access key, its first item heard, then an item chosen by its
        own key. Under load the window manager's activation of the main window can come while
        the menu opens and close it again before anything of it is heard (nothing of the
        reading is wrong then); the menu is opened once more, and the test says so."""
        for attempt in range(3):
            start = len(self.spoken())
            self.keys("alt+" + access_key)
            try:
                wait_for(lambda: first_item + "." in self.spoken()[start:],
                         f"menu opened by Alt+{access_key}", timeout=5)
                break
            except Failed:
                print(f"Alt+{access_key}: the menu closed before it was heard; again", flush=True)
        self.keys(item_key)

    def keys(self, *names):
        for name in names:
            self.settle()
            desktop_session.keys(self.env, name)

    def type(self, text):
        for character in text:
            self.settle()
            desktop_session.type_text(self.env, character)

    def hears(self, what, wanted, act=None):
        """After act(), orca says the lines wanted, in this order; other lines, such as the names
        of the keys pressed, may come between them."""
        start = len(self.spoken())
        if act is not None:
            act()

        def said():
            lines = self.spoken()[start:]
            position = 0
            for line in lines:
                if position < len(wanted) and line == wanted[position]:
                    position += 1
            return lines if position == len(wanted) else None

        try:
            lines = wait_for(said, f"speech for {what}")
        except Failed:
            # Noted, and the test goes on: each later row still says what it hears.
            lines = self.spoken()[start:]
            self.failures.append(f"{what}: heard {lines!r}, wanted in order {wanted!r}")
            print(f"FAIL {self.failures[-1]}", flush=True)
            return lines
        print(f"{what}: {lines!r}", flush=True)
        return lines

    def typing(self, what, text, then=(), heard=()):
        """Typed characters are echoed one by one, as orca names them; then the keys then are
        pressed, and what they bring is heard."""
        names = {".": "dot"}
        echo = [names.get(character, character) + " " for character in text]

        def act():
            self.type(text)
            self.keys(*then)

        self.hears(what, echo + list(heard), act)


def recipe_answers(program):
    """The list and every entry's recipe, as the window shows them for VALUES."""
    answer = subprocess.run([program, "--ph", VALUES["ph"], "--concentration",
                             VALUES["concentration"], "--volume", VALUES["volume"], "--all",
                             "--json"], capture_output=True, text=True, check=True,
                            timeout=desktop_session.WAIT)
    answers = json.loads(answer.stdout)
    recipes = []
    for entry, recipe in zip(answers["entries"], answers["recipes"]):
        lines = recipe["recipe"]
        first_gap = lines.index("")
        steps = lines[first_gap + 1:lines.index("", first_gap + 1)]
        recipes.append({"entry": entry["text"], "caption": recipe["caption"], "lines": lines,
                        # what the list speaks after the entry's name: the working steps
                        "steps": " ".join(step + "." for step in steps)})
    return recipes


def about_lines(target):
    text = subprocess.run([target, "--about-text"], capture_output=True, text=True, check=True,
                          timeout=desktop_session.WAIT).stdout
    return [line for line in text.splitlines() if line.strip()]


def start_program(processes, env, orca, name, args):
    orca.hears(f"{name} started", ["Taloren Morvane frame.", "pH text."],
               lambda: processes.start(name, args, desktop_session.program_environment(env)))
    orca.back_in_main_window()


def hear_main_window(orca, recipes):
    first = recipes[0]
    # Field names and the values typed into them, each field left with Tab.
    orca.typing("pH typed", VALUES["ph"], ["Tab"], ["tab ", "Concentration text."])
    orca.typing("concentration typed", VALUES["concentration"], ["Tab"],
                ["tab ", "Volume text."])
    # Tab into the list: its name, its size, then the selected entry and its working steps, as
    # a sighted user sees the first entry highlighted and its recipe below.
    orca.typing("volume typed", VALUES["volume"], ["Tab"],
                ["tab ", "Suitable buffer components.", f"List with {len(recipes)} items.",
                 first["entry"] + ".", first["steps"]])

    # Flat review from the list reaches the whole recipe box: its caption and every line of it,
    # the first one and the ATTENTION note too, which the list does not speak.
    box = " ".join(line for line in first["lines"] if line)
    orca.hears("flat review of the recipe", [first["caption"], box],
               lambda: orca.keys("KP_Up", *["KP_Page_Up"] * REVIEW_LINES))

    # Every entry by Down, each with its recipe's working steps.
    for recipe in recipes[1:]:
        orca.hears(f"Down to {recipe['entry']}", [recipe["entry"] + ".", recipe["steps"]],
                   lambda: orca.keys("Down"))
    last = recipes[-1]
    orca.hears("where am I on the last entry",
               ["list item.", last["entry"] + ".", f"{len(recipes)} of {len(recipes)}.",
                last["steps"]], lambda: orca.keys("KP_Enter"))

    # Tab goes round to the pH field, whose text is selected, and the whole of it is heard.
    orca.hears("Tab to the pH field", ["pH text.", VALUES["ph"] + " selected."],
               lambda: orca.keys("Tab"))
    # A refused value: the message box's text and its button, then the emptied field again.
    orca.typing("pH 14 typed and left", "14", ["Tab"],
                ["alert Taloren Morvane.", REFUSED_PH, "OK push button."])
    # The field is emptied before it has the keyboard back, and orca follows the caret there
    # without a word; where am I names the field the caret is in.
    orca.hears("message closed", ["Taloren Morvane frame."], lambda: orca.keys("Return"))
    orca.back_in_main_window()
    orca.hears("where am I after the message", ["pH text."], lambda: orca.keys("KP_Enter"))


def hear_print_dialog(orca):
    orca.hears("File > Print", ["Print Buffer Recipe dialog.", "Printer editable combo box.",
                                "LabJet."], lambda: orca.menu("f", "Print", "p"))
    orca.hears("Tab to Copies", ["Copies text.", "1 selected."], lambda: orca.keys("Tab"))
    orca.hears("Tab to Cancel", ["Cancel push button."], lambda: orca.keys("Tab"))
    orca.hears("Tab to Print", ["Print push button."], lambda: orca.keys("Tab"))
    orca.hears("Tab round to Printer", ["Printer editable combo box.", "LabJet."],
               lambda: orca.keys("Tab"))
    orca.hears("Print dialog closed", ["Taloren Morvane frame.", "pH text."],
               lambda: orca.keys("Escape"))
    orca.back_in_main_window()


def hear_about(orca, notice):
    orca.hears("Help > About", ["About Taloren Morvane dialog.", "OK push button."],
               lambda: orca.menu("h", "About", "a"))
    # Its notice, line by line, by flat review from the button.
    orca.hears("flat review of About", notice,
               lambda: orca.keys("KP_Home", *["KP_Home"] * len(notice),
                                 *["KP_Page_Up"] * (len(notice) + 2)))
    # The text box never takes the keyboard: Tab leaves it on the button, which orca names
    # when asked where the user is, and the text box is never named as focused.
    start = len(orca.spoken())
    orca.hears("Tab in About", ["tab "], lambda: orca.keys("Tab"))
    orca.hears("where am I in About", ["OK push button."], lambda: orca.keys("KP_Enter"))
    lines = orca.spoken()[start:]
    if any("read only text" in line for line in lines):
        orca.failures.append(f"Tab in About: the notice is named as focused: {lines!r}")
        print(f"FAIL {orca.failures[-1]}", flush=True)
    orca.hears("About closed", ["Taloren Morvane frame.", "pH text."],
               lambda: orca.keys("space"))
    orca.back_in_main_window()


def main():
    if len(sys.argv) != 3:
        print("usage: screen_reader_orca.py TARGET PROGRAM", file=sys.stderr)
        return 2
    target, program = sys.argv[1:]
    recipes = recipe_answers(program)
    notice = about_lines(target)
    workdir = tempfile.mkdtemp(prefix="taloren-orca-")
    processes = desktop_session.Processes(workdir)
    orca = None
    try:
        env = desktop_session.start_desktop(processes, workdir)
        orca = Orca(processes, env, workdir)
        start_program(processes, env, orca, "program", [target])
        hear_main_window(orca, recipes)
        hear_print_dialog(orca)
        hear_about(orca, notice)
        processes.end(processes.started[-1][1])

        # On a computer without printers File > Print says so, and orca reads it.
        start_program(processes, env, orca, "program-without-printers",
                      [target, "--no-printers"])
        orca.hears("File > Print without printers",
                   [NO_PRINTER, "OK push button."], lambda: orca.menu("f", "Print", "p"))
        orca.hears("message closed", ["Taloren Morvane frame.", "pH text."],
                   lambda: orca.keys("Return"))
        if orca.failures:
            raise Failed("not heard as shown:\n  " + "\n  ".join(orca.failures))
        return 0
    except Exception as failure:
        print(f"FAIL: {failure!r}", file=sys.stderr, flush=True)
        processes.print_logs(["program", "program-without-printers", "orca", "session-bus"])
        return 1
    finally:
        processes.end_all()
        if orca is not None:
            orca.close()
        if not os.environ.get("TALOREN_KEEP_ORCA_LOG"):
            shutil.rmtree(workdir, ignore_errors=True)
        else:
            print(f"logs kept in {workdir}")


if __name__ == "__main__":
    sys.exit(main())
