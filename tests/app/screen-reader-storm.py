#!/usr/bin/python3
"""A screen reader drives the game hard, then the player quits with Ctrl+Q: ACTIONS default actions
on random tiles and icons over the accessibility bus, sent without waiting for their replies so that
they queue up in the game, Ctrl+Q typed while they are queued, and a few more actions on the icons
sent right behind it. Prints how long the game took to end after Ctrl+Q; exits 0 when it ended
within LIMIT seconds.
Usage: screen-reader-storm.py PID WINDOW ACTIONS LIMIT SEED"""
import os
import random
import subprocess
import sys
import time

import pyatspi
from gi.repository import Gio, GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../access"))
from atspi_reader import find_app  # noqa: E402

pid, wid, actions, limit, seed = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), int(sys.argv[5])
rng = random.Random(seed)


def pump(seconds):
    end = time.monotonic() + seconds
    ctx = GLib.MainContext.default()
    while time.monotonic() < end:
        while ctx.iteration(False):
            pass
        time.sleep(0.002)


def alive():
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # A child that has ended but not been waited for yet is gone as far as the player can tell.
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().split(") ")[-1][0] != "Z"
    except OSError:
        return False


def buttons(node, found):
    """Every control with a default action: the tiles, the icons, the buttons."""
    try:
        if node.getRoleName() in ("push button", "toggle button", "check box", "radio button"):
            found.append(node)
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                buttons(child, found)
    except Exception:
        pass
    return found


app = None
end = time.monotonic() + 30
while app is None and time.monotonic() < end:
    pump(0.1)
    app = find_app()
if app is None:
    sys.exit("the game never appeared on the accessibility bus")
controls = buttons(app, [])
tiles = [c for c in controls if (c.name or "").startswith("Tile ")]
icons = [c for c in controls if not (c.name or "").startswith("Tile ")]
sounds = [c for c in icons if (c.name or "").startswith("Sound o")]


def sliders(node, found):
    try:
        if node.getRoleName() == "slider":
            found.append(node)
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                sliders(child, found)
    except Exception:
        pass
    return found


# The slowest speed, so that each pair judged holds the game for a long pause and the actions queue up.
for slider in sliders(app, []):
    value = slider.queryValue()
    value.currentValue = value.maximumValue
if not tiles or not icons:
    sys.exit(f"found {len(tiles)} tiles and {len(icons)} icons on the bus")

address = subprocess.check_output(
    ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
    text=True).strip()
bus = Gio.DBusConnection.new_for_address_sync(
    address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
replies = {"ok": 0, "failed": 0}


def replied(connection, result, _):
    try:
        connection.call_finish(result)
        replies["ok"] += 1
    except GLib.Error:
        replies["failed"] += 1


def address_of(control):
    """The bus name and object path a call to the control goes to."""
    return control.app.bus_name, control.path


def act(control):
    name, path = address_of(control)
    bus.call(name, path, "org.a11y.atspi.Action", "DoAction", GLib.Variant("(i)", (0,)),
             None, Gio.DBusCallFlags.NONE, 30000, None, replied, None)


try:
    address_of(tiles[0])
except AttributeError as e:
    sys.exit(f"cannot address the tiles on the bus: {e}; the accessible offers {dir(tiles[0])}")
# The sound icons, which in Patterns at Level Two open a notice when sound is switched on, come
# up more often than the others.
for _ in range(actions):
    r = rng.random()
    act(rng.choice(tiles) if r < 0.6 else rng.choice(sounds) if r < 0.8 and sounds else rng.choice(icons))
bus.flush_sync(None)
pump(rng.uniform(0.3, 1.0))
subprocess.run(["xdotool", "windowfocus", "--sync", wid, "key", "ctrl+q"], check=False)
asked = time.monotonic()
for _ in range(30):
    act(rng.choice(sounds or icons))
bus.flush_sync(None)
while alive() and time.monotonic() - asked < limit + 5:
    pump(0.01)
took = time.monotonic() - asked
if alive():
    print(f"the game was still running {took:.2f} s after Ctrl+Q ({replies['ok']} actions answered)")
    sys.exit(1)
print(f"ended {took:.2f} s after Ctrl+Q ({replies['ok']} actions answered, {replies['failed']} not)")
sys.exit(0 if took <= limit else 1)
