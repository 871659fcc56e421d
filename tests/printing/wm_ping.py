#!/usr/bin/env python3
"""Pings an X window as a window manager does (_NET_WM_PING) and tells how long the answer took.

    wm_ping.py WINDOW-ID [TIMEOUT-SECONDS]

Connects first and says "ready"; on a line from stdin sends the ping to the window and waits
for its answer, a copy of the message sent back to the root window. Prints "answered <ms>" or
"no answer".
"""
import sys
import time

from Xlib import X, display
from Xlib.protocol import event


def main():
    window_id = int(sys.argv[1], 0)
    timeout = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    screen = display.Display()
    root = screen.screen().root
    # The answer goes to the root window for those who select its structure notifications or
    # the redirection of its children; openbox holds the redirection.
    root.change_attributes(event_mask=X.StructureNotifyMask)
    protocols = screen.intern_atom("WM_PROTOCOLS")
    ping = screen.intern_atom("_NET_WM_PING")
    target = screen.create_resource_object("window", window_id)
    screen.sync()
    print("ready", flush=True)
    sys.stdin.readline()

    stamp = int(time.monotonic() * 1000) & 0xFFFFFFFF
    message = event.ClientMessage(window=target, client_type=protocols,
                                  data=(32, [ping, stamp, window_id, 0, 0]))
    target.send_event(message, event_mask=X.NoEventMask)
    screen.flush()
    sent = time.monotonic()
    while time.monotonic() - sent < timeout:
        while screen.pending_events():
            answer = screen.next_event()
            if (answer.type == X.ClientMessage and answer.client_type == protocols
                    and answer.data[1][0] == ping and answer.data[1][2] == window_id):
                print("answered %d" % round((time.monotonic() - sent) * 1000), flush=True)
                return 0
        time.sleep(0.005)
    print("no answer", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
