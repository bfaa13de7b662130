#!/usr/bin/python3
"""A game of two players over the accessibility bus, as a screen reader's user meets it: the
players' strip names whose turn it is, and a miss is heard as the other player's turn. Exits 0
when every check held."""
import re
import sys
import time

import pyatspi
from gi.repository import GLib

heard = []  # every accessible name heard changing, in order
TILE = re.compile(r"^(?:(?:Match|No match): .*?\. )?Tile (\d+) of (\d+), (.*)$")


def pump(seconds=0.05):
    end = time.monotonic() + seconds
    ctx = GLib.MainContext.default()
    while time.monotonic() < end:
        while ctx.iteration(False):
            pass
        time.sleep(0.005)


def wait_for(condition, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.02)
        if condition():
            return True
    return False


def on_event(event):
    try:
        name = event.any_data if isinstance(event.any_data, str) and event.any_data else event.source.name
    except Exception:
        return
    heard.append(name)


pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-name")


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and (app.name or "").lower() == "twindle":
            return app
    return None


def walk(node, out):
    try:
        out.append(node)
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                walk(child, out)
    except Exception:
        pass
    return out


wait_for(lambda: find_app() is not None, 30)
app = find_app()
if app is None:
    print("FAILED: the game is not on the accessibility bus")
    sys.exit(1)

everything = lambda: walk(app, [])
if not wait_for(lambda: any(n.name == "Maya's turn" for n in everything()), 10):
    print("FAILED: the strip does not say whose turn it is:", sorted({n.name for n in everything() if n.name}))
    sys.exit(1)


def face_down():
    found = {}
    for node in everything():
        m = TILE.match(node.name or "")
        if m and m.group(3) == "face down" and node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            found[int(m.group(1))] = node
    return found


# Pairs of face-down tiles in the board's order until one is a miss: Maya's turn passes to Tom.
for _ in range(12):
    tiles = face_down()
    if len(tiles) < 2:
        break
    first, second = sorted(tiles)[:2]
    tiles[first].queryAction().doAction(0)
    wait_for(lambda: first not in face_down(), 5)
    tiles[second].queryAction().doAction(0)
    if wait_for(lambda: "Tom's turn" in heard, 3):
        break
if "Tom's turn" not in heard:
    print("FAILED: no turn change was heard; heard:", heard[-20:])
    sys.exit(1)
print("heard the turn change")
sys.exit(0)
