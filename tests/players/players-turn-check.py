#!/usr/bin/python3
"""A game of two players over the accessibility bus, as a screen reader's user meets it: the
players' strip names whose turn it is, and a miss is heard as the other player's turn. Exits 0
when every check held."""
import os
import re
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../access"))
from atspi_reader import pump, wait_for, find_app, walk  # noqa: E402

heard = []  # every accessible name heard changing, in order
TILE = re.compile(r"^(?:(?:Match|No match): .*?\. )?Tile (\d+) of (\d+), (.*)$")


def on_event(event):
    try:
        name = event.any_data if isinstance(event.any_data, str) and event.any_data else event.source.name
    except Exception:
        return
    heard.append(name)


pyatspi.Registry.registerEventListener(on_event, "object:property-change:accessible-name")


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
