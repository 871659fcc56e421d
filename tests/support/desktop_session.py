"""A desktop of the test's own for the screen-reader tests: an X server with a window manager, a
private session bus and at-spi2's accessibility bus, and the processes started on them, each in
a process group of its own and all ended again by the test.

Debian's own Python runs it (/usr/bin/python3), beside Debian's AT-SPI bindings.
"""

import os
import select
import signal
import subprocess
import time

WAIT = 20.0  # seconds that anything the test waits for may take


class Failed(Exception):
    pass


class Processes:
    """The processes the test starts, each in a process group of its own, ended in reverse."""

    def __init__(self, logdir):
        self.logdir = logdir
        self.started = []

    def start(self, name, args, env, **options):
        log = open(os.path.join(self.logdir, name + ".log"), "wb")
        process = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT, start_new_session=True, **options)
        log.close()
        self.started.append((name, process))
        return process

    def end(self, process):
        for sig, grace in ((signal.SIGTERM, 5.0), (signal.SIGKILL, 5.0)):
            try:
                os.killpg(process.pid, sig)
            except ProcessLookupError:
                break
            try:
                process.wait(timeout=grace)
                break
            except subprocess.TimeoutExpired:
                continue

    def end_all(self):
        for _, process in reversed(self.started):
            self.end(process)
        self.started.clear()

    def log(self, name):
        try:
            with open(os.path.join(self.logdir, name + ".log"), errors="replace") as log:
                return log.read()
        except OSError:
            return ""

    def print_logs(self, names, tail=3000):
        for name in names:
            log = self.log(name).strip()
            if log:
                print(f"--- {name} ---\n{log[-tail:]}", flush=True)


def read_line(fd, what):
    """One line written to a pipe by a starting server, within WAIT seconds."""
    deadline = time.monotonic() + WAIT
    data = b""
    while not data.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise Failed(f"{what} did not start within {WAIT:.0f} s")
        chunk = os.read(fd, 256)
        if not chunk:
            raise Failed(f"{what} ended while starting")
        data += chunk
    return data.decode().strip()


def start_desktop(processes, workdir):
    """X server, session bus and accessibility bus; the environment that reaches them. The
    home, runtime, settings and data folders are the test's own, below workdir."""
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                          "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM", "XAUTHORITY",
                          "SPEECHD_ADDRESS", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                          "XDG_CACHE_HOME")}
    for name, key in (("runtime", "XDG_RUNTIME_DIR"), ("config", "XDG_CONFIG_HOME"),
                      ("data", "XDG_DATA_HOME"), ("cache", "XDG_CACHE_HOME")):
        folder = os.path.join(workdir, name)
        os.mkdir(folder, 0o700)
        env[key] = folder
    env["HOME"] = workdir

    # The X server picks a free display itself and names it on the pipe.
    read_end, write_end = os.pipe()
    processes.start("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             "1024x768x24", "-nolisten", "tcp"],
                    env, pass_fds=(write_end,))
    os.close(write_end)
    env["DISPLAY"] = ":" + read_line(read_end, "Xvfb")
    os.close(read_end)
    wait_for(lambda: x_server_answers(env), "answer from the X server")

    # A window manager, as on any desktop: it hands the keyboard back to the main window when a
    # dialog goes. Started again should it give up while the X server is busy starting.
    window_manager = processes.start("openbox", ["openbox", "--sm-disable"], env)

    def managed():
        nonlocal window_manager
        if window_manager.poll() is not None:
            window_manager = processes.start("openbox", ["openbox", "--sm-disable"], env)
            return False
        return window_manager_running(env)

    wait_for(managed, "window manager")

    read_end, write_end = os.pipe()
    processes.start("session-bus", ["dbus-daemon", "--session", "--nofork",
                                    f"--print-address={write_end}"],
                    env, pass_fds=(write_end,))
    os.close(write_end)
    env["DBUS_SESSION_BUS_ADDRESS"] = read_line(read_end, "the session bus")
    os.close(read_end)

    # The session bus starts at-spi2's bus launcher on the first request for the accessibility
    # bus, as a desktop session does; it runs as the session bus's child and ends with it.
    os.environ.update(env)
    wait_for(lambda: accessibility_bus_address(env), "the accessibility bus")
    return env


def program_environment(env):
    """The program's environment: on X11, its accessibility on although no desktop asked."""
    return dict(env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                QT_ACCESSIBILITY="1")


def root_property(env, name):
    check = subprocess.run(["xprop", "-root", name], env=env, capture_output=True, text=True,
                           timeout=WAIT)
    return check.stdout if check.returncode == 0 else None


def x_server_answers(env):
    return root_property(env, "_NET_SUPPORTING_WM_CHECK") is not None


def window_manager_running(env):
    return "window id" in (root_property(env, "_NET_SUPPORTING_WM_CHECK") or "")


def accessibility_bus_address(env):
    reply = subprocess.run(["dbus-send", "--session", "--print-reply=literal",
                            "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                           env=env, capture_output=True, text=True, timeout=WAIT)
    return reply.stdout.strip() if reply.returncode == 0 else None


_pump = None


def pump_with(pump):
    """Have wait_for call pump() before each probe, for a reader's own event loop."""
    global _pump
    _pump = pump


def wait_for(probe, what, timeout=WAIT):
    """probe() until it gives something true."""
    deadline = time.monotonic() + timeout
    while True:
        if _pump is not None:
            _pump()
        try:
            found = probe()
        except Exception:  # an object that went away while it was read
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failed(f"no {what} within {timeout:.0f} s")
        time.sleep(0.05)


def focused_window_name(env):
    """The name of the window that has the X server's keyboard focus, which the window manager
    gives; None while none has it."""
    reply = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], env=env,
                           capture_output=True, text=True, timeout=WAIT)
    return reply.stdout.strip() if reply.returncode == 0 else None


def keys(env, *names):
    for name in names:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], env=env, check=True,
                       timeout=WAIT)


def type_text(env, text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], env=env, check=True,
                   timeout=WAIT)
