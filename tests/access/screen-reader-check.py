#!/usr/bin/python3
"""Plays Twindle over the accessibility bus as a screen reader's user does: by the names, states
and actions of its objects alone, listening to the events it sends. Exits 0 when every check held."""
import os
import re
import sys
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_reader import pump, wait_for, find_app, walk  # noqa: E402

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAILED:", what, flush=True)
    return ok


# What a listening reader hears: every name change and checked change, and where the focus goes.
heard_names = {}      # tile number -> the last name heard for it
heard_checked = {}    # tile number -> the last checked state heard
heard_focus = []      # names of the objects that took the focus
TILE = re.compile(r"^(?:(?:Match|No match): .*?\. )?Tile (\d+) of (\d+), (.*)$")
OUTCOME_FACES = re.compile(r"^(.*), then (.*)$")


def tile_number(name):
    m = TILE.match(name or "")
    return int(m.group(1)) if m else None


def on_event(event):
    try:
        source = event.source
        name = source.name
    except Exception:
        return
    n = tile_number(name)
    if event.type.startswith("object:property-change:accessible-name"):
        if n is not None:
            heard_names[n] = event.any_data if isinstance(event.any_data, str) and event.any_data else name
    elif event.type.startswith("object:state-changed:checked"):
        if n is not None:
            heard_checked[n] = bool(event.detail1)
    elif event.type.startswith("object:state-changed:focused") and event.detail1:
        heard_focus.append(name)


pyatspi.Registry.registerEventListener(
    on_event, "object:property-change:accessible-name", "object:state-changed:checked", "object:state-changed:focused")


app = None
wait_for(lambda: find_app() is not None, 30)
app = find_app()
if app is None:
    print("FAILED: the game is not on the accessibility bus")
    sys.exit(1)


def everything():
    return walk(app, [])


def texts(node):
    """Every text a reader could get from an object."""
    said = [node.name or "", node.description or ""]
    try:
        said += [str(v) for v in node.getAttributes()]
    except Exception:
        pass
    try:
        said.append(node.queryText().getText(0, -1))
    except Exception:
        pass
    try:
        action = node.queryAction()
        for i in range(action.nActions):
            said += [action.getName(i), action.getDescription(i), action.getKeyBinding(i)]
    except Exception:
        pass
    return said


def tiles():
    found = {}
    for node in everything():
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            n = tile_number(node.name)
            if n is not None:
                found[n] = node
    return found


def is_checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def state_of(name):
    return TILE.match(name).group(3)


# 1. The tree: roles and names.
board = tiles()
check(len(board) == 12, "12 tiles on the first board, found %d" % len(board))
for n, node in sorted(board.items()):
    check(node.name == "Tile %d of 12, face down" % n, "tile %d is named %r" % (n, node.name))
    check(node.getRoleName() == "push button", "tile %d is a %s" % (n, node.getRoleName()))
    check(not is_checked(node), "tile %d is checked while face down" % n)

icons = {"Alphabet": False, "Math": False, "Patterns": False, "Pictures": True, "Sounds": False,
         "Level One": True, "Level Two": False, "Sound on": True, "Sound off": False,
         "Direct Match": True, "Type Match": False, "Preview tiles": False}
buttons = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON}
nodes = everything()
for name, chosen in icons.items():
    match = [n for n in nodes if n.name == name and n.getRole() in buttons]
    if check(len(match) == 1, "one button named %r, found %d" % (name, len(match))):
        check(is_checked(match[0]) == chosen, "%r is %s" % (name, "not checked" if chosen else "checked"))
labels = {n.name for n in nodes if n.getRole() == pyatspi.ROLE_LABEL}
for caption in ("Pictures", "Scoring", "Sound On", "Direct"):
    check(caption in labels, "a label reads %r" % caption)
sliders = [n for n in nodes if n.getRole() == pyatspi.ROLE_SLIDER]
if check(len(sliders) == 1, "one slider, found %d" % len(sliders)):
    value = sliders[0].queryValue()
    check(value.currentValue == 500, "the speed reads %s, not the pause of 500 ms" % value.currentValue)
    check((value.minimumValue, value.maximumValue) == (100, 1900),
          "the speed runs from %s to %s" % (value.minimumValue, value.maximumValue))
    value.currentValue = 100
    check(wait_for(lambda: sliders[0].queryValue().currentValue == 100, 5), "the speed could not be set to 100 ms")

# 2. One tile's name and checked state before and after its action, and the events for them.
seen = {}  # tile number -> its face, as heard


def act(n):
    node = tiles()[n]
    node.queryAction().doAction(0)


first = board[1]
act(1)
check(wait_for(lambda: heard_names.get(1, "").endswith("face down") is False and 1 in heard_names, 10),
      "no name change was heard for tile 1")
after = tiles()[1]
check(state_of(after.name) not in ("face down", "cleared"), "tile 1 after its action is named %r" % after.name)
check(is_checked(after), "tile 1 is not checked while face up")
check(heard_checked.get(1) is True, "no checked change was heard for tile 1")
check(wait_for(lambda: after.getState().contains(pyatspi.STATE_FOCUSED), 5), "the action left the focus elsewhere")
seen[1] = state_of(after.name)

# 2a. At the slowest speed the reader is never kept waiting: the action on the second tile of a
# pair is answered at once, and the tile then reads checked with its face before the outcome.
def set_speed(ms):
    slider = [n for n in everything() if n.getRole() == pyatspi.ROLE_SLIDER][0]
    slider.queryValue().currentValue = ms
    return wait_for(lambda: slider.queryValue().currentValue == ms, 5)


check(set_speed(1900), "the speed could not be set to 1900 ms")
node = tiles()[2]
action = node.queryAction()
started = time.monotonic()
action.doAction(0)
took = time.monotonic() - started
check(took < 0.1, "the action on the second tile of a pair took %.3f s at the slowest speed" % took)
print("the second tile's action at 1900 ms took %.3f s" % took, flush=True)
read_up = wait_for(lambda: is_checked(tiles()[2]) and state_of(tiles()[2].name) not in ("face down", "cleared"), 1.5)
during = tiles()[2].name
check(read_up and not during.startswith(("Match", "No match")),
      "during the pause tile 2 reads %r, not checked with its face" % during)
outcome2 = re.compile(r"^(Match|No match): (.*)\. Tile 2 of 12, (face down|cleared)$")
check(wait_for(lambda: outcome2.match(tiles()[2].name), 5), "no outcome for tile 2: %r" % tiles()[2].name)
m = outcome2.match(tiles()[2].name)
if m:
    faces = OUTCOME_FACES.match(m.group(2))
    check(faces and faces.group(1) == seen[1], "the outcome %r does not begin with tile 1's face" % m.group(0))
    if faces:
        seen[2] = faces.group(2)
        check(state_of(during) == seen[2], "tile 2 read %r during the pause, then %r" % (during, seen[2]))
check(set_speed(100), "the speed could not be set back to 100 ms")
pick = None
second = None

# 3. The whole game by actions alone, remembering every face heard.


def face_down_tiles():
    return {n: node for n, node in tiles().items() if state_of(node.name) == "face down" or
            node.name.endswith(", face down")}


def reveal(n):
    """Turns a tile and returns the face heard; the pair, if any, is judged by then."""
    before = len(heard_focus)
    heard_names.pop(n, None)
    act(n)
    wait_for(lambda: n in heard_names and not heard_names[n].endswith(", face down") or
             (n in heard_names and heard_names[n].startswith(("Match", "No match"))), 10)
    name = heard_names.get(n, "")
    m = TILE.match(name)
    face = m.group(3) if m else ""
    check(face not in ("", "face down", "cleared"), "turning tile %d was heard as %r" % (n, name))
    return face


def no_face_leaks():
    """No face of a face-down tile is in any text of any object, but for the outcome just heard."""
    down = {n: seen[n] for n in face_down_tiles() if n in seen}
    for node in everything():
        said = texts(node)
        name = said[0]
        said[0] = re.sub(r"^(?:Match|No match): .*?\. (?=Tile )", "", name)
        for n, face in down.items():
            for text in said:
                if re.search(r"(^|[ ,.:])" + re.escape(face) + r"($|[ ,.])", text):
                    check(False, "%r of a %s tells the face of face-down tile %d" % (text, node.getRoleName(), n))


judged = 0
for _ in range(40):
    down = face_down_tiles()
    if not down and pick is None:
        break
    if pick is None:
        known = {}
        pair = None
        for n in down:
            if n in seen:
                if seen[n] in known:
                    pair = (known[seen[n]], n)
                    break
                known[seen[n]] = n
        if pair:
            reveal(pair[0])
            pick = pair[0]
            second = pair[1]
        else:
            unseen = [n for n in down if n not in seen]
            pick = unseen[0] if unseen else min(down)
            seen[pick] = reveal(pick)
            second = None
    if second is None:
        mates = [n for n in face_down_tiles() if n != pick and seen.get(n) == seen[pick]]
        if mates:
            second = mates[0]
        else:
            unseen = [n for n in face_down_tiles() if n != pick and n not in seen]
            second = unseen[0] if unseen else [n for n in face_down_tiles() if n != pick][0]
    face = seen.get(second)
    heard_names.pop(second, None)
    act(second)
    # The second face is heard before the pause, the outcome after it, in the focused tile's name.
    outcome = re.compile(r"^(Match|No match): (.*)\. Tile %d of 12, (face down|cleared)$" % second)
    over = lambda: any(n.name == "Play again" and n.getState().contains(pyatspi.STATE_FOCUSED)
                       for n in everything() if n.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    got = wait_for(lambda: outcome.match(tiles().get(second).name if second in tiles() else "") or over(), 10)
    check(got, "no outcome in the name of tile %d: %r" % (second, tiles()[second].name if second in tiles() else None))
    if second in tiles():
        m = outcome.match(tiles()[second].name)
        if m:
            seen[second] = m.group(2)[len(seen[pick]) + len(", then "):]
            matched = m.group(1) == "Match"
            check(matched == (seen[second] == seen[pick]), "the outcome %r says the wrong thing" % tiles()[second].name)
            check(tiles()[second].getState().contains(pyatspi.STATE_FOCUSED), "the judged tile lost the focus")
    judged += 1
    print("judged:", tiles()[second].name if second in tiles() else "game over", flush=True)
    pick = None
    no_face_leaks()
    if over():
        break

nodes = everything()
check(not face_down_tiles() or all(state_of(n.name) == "cleared" for n in tiles().values()),
      "the game did not end: %s" % sorted(n.name for n in tiles().values()))
pears = [n for n in nodes if n.name == "Play again" and n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
if check(len(pears) == 1, "no button named 'Play again' at game over"):
    check(wait_for(lambda: pears[0].getState().contains(pyatspi.STATE_FOCUSED), 5), "the dancing picture has no focus")
    verdicts = {"WOW!", "Best Yet", "Got 'Em!", "Good Play!"}
    check(any(n.name in verdicts for n in nodes if n.getRole() == pyatspi.ROLE_LABEL), "no label reads the verdict")
    check("Play again" in heard_focus, "no focus event was heard for the dancing picture")
    pears[0].queryAction().doAction(0)
    check(wait_for(lambda: len(tiles()) == 12 and all(n.name.endswith("face down") for n in tiles().values()), 10),
          "Play again started no new game")

# 4. A storm of actions on random tiles and icons (Patterns, Level Two, sound on, the default speed):
# every call is answered, none times out, and the game still answers at once afterwards.
import random

rng = random.Random(18)
for name in ("Patterns", "Level Two", "Sound on"):
    [n for n in everything() if n.name == name and n.getRole() in buttons][0].queryAction().doAction(0)
check(set_speed(500), "the speed could not be set to 500 ms")
wait_for(lambda: len(tiles()) == 16, 5)
# The level icons stay out: a level change takes tiles off the board, and a call on a tile gone is
# an error of its own, not a reader kept waiting.
targets = [n for n in everything() if n.getRole() in buttons and
           (tile_number(n.name) is not None or (n.name in icons and not n.name.startswith("Level")))]
timed_out = 0
slowest = 0.0
for _ in range(2000):
    target = rng.choice(targets)
    started = time.monotonic()
    try:
        target.queryAction().doAction(0)
    except Exception as e:
        timed_out += 1
        print("a call failed:", e, flush=True)
    slowest = max(slowest, time.monotonic() - started)
    while GLib.MainContext.default().iteration(False):
        pass
print("storm: %d of 2000 calls failed, the slowest took %.3f s" % (timed_out, slowest), flush=True)
check(timed_out == 0, "%d of 2000 calls in the storm got no reply" % timed_out)
started = time.monotonic()
app.name
check(time.monotonic() - started < 1.0, "the game was slow to answer after the storm")

print("%d pairs judged, %d checks failed" % (judged, len(failures)), flush=True)
sys.exit(1 if failures else 0)
