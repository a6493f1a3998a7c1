#!/usr/bin/env python3
"""Waits for a program's window to be mapped on the X screen ($DISPLAY), for scripts/bench.sh.

    window_watch.py PROGRAM.exe TIMEOUT_SECONDS

Prints "ready" once it listens, then, when a top-level window whose WM_CLASS names
PROGRAM.exe (as Wine sets it) is mapped, the time of that in ns (time.time_ns()), and
exits 0; exits 1 after the timeout. It waits on X events, so it takes no CPU from the
program it watches while that starts. Wine maps a top-level window when it is shown;
on a screen with no window manager a mapped child of the root window is viewable.
"""
import ctypes
import ctypes.util
import select
import sys
import time

MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class XMapEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("event", ctypes.c_ulong),
        ("window", ctypes.c_ulong),
        ("override_redirect", ctypes.c_int),
    ]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", XMapEvent), ("pad", ctypes.c_long * 24)]


class XClassHint(ctypes.Structure):
    _fields_ = [("res_name", ctypes.c_char_p), ("res_class", ctypes.c_char_p)]


def main():
    program = sys.argv[1].lower().encode()
    deadline = time.monotonic() + float(sys.argv[2])
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XPending.argtypes = [ctypes.c_void_p]
    x.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
    x.XGetClassHint.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XClassHint)]

    display = x.XOpenDisplay(None)
    if not display:
        print("window_watch: cannot open the display", file=sys.stderr)
        return 2
    x.XSelectInput(display, x.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
    x.XFlush(display)
    print("ready", flush=True)

    event = XEvent()
    while True:
        while x.XPending(display) == 0:
            left = deadline - time.monotonic()
            if left <= 0:
                return 1
            select.select([x.XConnectionNumber(display)], [], [], left)
        x.XNextEvent(display, ctypes.byref(event))
        if event.type != MAP_NOTIFY:
            continue
        mapped_at = time.time_ns()
        hint = XClassHint()
        if x.XGetClassHint(display, event.xmap.window, ctypes.byref(hint)):
            name = (hint.res_name or b"").lower()
            if name == program:
                print(mapped_at, flush=True)
                return 0


if __name__ == "__main__":
    sys.exit(main())
