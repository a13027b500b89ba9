"""A screen reader's walk through the program's accessibility tree over AT-SPI.

usage: atspi_check.py PID

Finds the window of the process PID, then checks that every control is there
by its accessible name and role, the menu items with their shortcut keys, the
friend count label with its value, the queue window's table, and the main
browser's page as a document;
presses controls through their accessible actions and sees what they did.
Exits 1 with the failures listed.
"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

PID = int(sys.argv[1])
failures = []


def fail(text):
    print("FAIL: " + text, file=sys.stderr)
    failures.append(text)


def wait_for(what, probe, timeout=60.0):
    """Polls probe() until it gives something true (the event it waits for)."""
    deadline = time.monotonic() + timeout
    while True:
        try:
            found = probe()
        except gi.repository.GLib.Error:
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            fail("timed out waiting for " + what)
            return None
        time.sleep(0.1)


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def walk(node, depth=0):
    yield node
    if depth < 40:
        try:
            kids = list(children(node))
        except gi.repository.GLib.Error:
            kids = []  # gone while walking: a page that was replaced
        for child in kids:
            yield from walk(child, depth + 1)


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def describe(node):
    return "%s %r" % (node.get_role_name(), node.get_name())


def shown_window(matches):
    """The program's first shown top-level window that `matches`."""
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app.get_process_id() != PID:
            continue
        for frame in children(app):
            if matches(frame) and showing(frame):
                return frame
    return None


def program_window():
    return shown_window(lambda f: f.get_role() == Atspi.Role.FRAME and f.get_name() == "Vantrel Pro")


def find(root, name, role, need_showing=True):
    for node in walk(root):
        if node.get_role() == role and node.get_name() == name and (showing(node) or not need_showing):
            return node
    return None


def action_names(node):
    return [node.get_action_name(i) for i in range(node.get_n_actions())]


def press(node, action="Press"):
    names = action_names(node)
    if action not in names:
        fail("%s has no %s action (it has %s)" % (describe(node), action, names))
        return False
    return node.do_action(names.index(action))


def document_of(root, browser_name):
    browser = find(root, browser_name, Atspi.Role.FILLER)
    if browser is None:
        return None
    for node in walk(browser):
        if node.get_role() == Atspi.Role.DOCUMENT_WEB:
            return node
    return None


def names_in(node):
    return {n.get_name() for n in walk(node)}


window = wait_for("the program's window on the accessibility bus", program_window)
if window is None:
    sys.exit(1)

# The main browser's page is a document a reader can read: the demo home page.
home = wait_for("the home page in the main browser's document",
                lambda: (lambda d: d if d is not None and "Search members" in names_in(d) else None)(
                    document_of(window, "Web page")))

# The controls of the window as it opens (the tool view off), by name and role.
B, T, L, F = Atspi.Role.PUSH_BUTTON, Atspi.Role.TEXT, Atspi.Role.LABEL, Atspi.Role.FILLER
startup = [
    ("Go", B), ("Back x1", B), ("Forward", B), ("Google Search", B), ("Stop", B), ("Refresh", B),
    ("Mspc Home", B), ("Back x2", B), ("Back x3", B), ("Back x4", B), ("Speed Add", B),
    ("Address", T), ("Status", T), ("Speed#:", L), ("Progress", L), ("Web page", F), ("Movie", F),
]
for name, role in startup:
    if find(window, name, role) is None:
        fail("no showing %s named %r" % (Atspi.role_get_name(role), name))
movies = [n for n in walk(window) if n.get_role() == F and n.get_name() == "Movie" and showing(n)]
if len(movies) != 4:
    fail("%d movie panels showing, 4 expected" % len(movies))

# The clock's two labels: read by their numbers, told apart by their descriptions.
for description in ("Minutes you've used this program (minimize to pause)",
                    "Time You've used this program (minimize to pause)"):
    if not any(n.get_role() == L and n.get_description() == description and n.get_name().isdigit()
               for n in walk(window)):
        fail("no clock label described as %r" % description)

# The menu items with the keys that choose them.
shortcuts = {"Add Friend": "F2", "Post Comment": "F3", "Send Message": "F4", "Vantrel Tool": "F8",
             "Speed Adder": "F1"}
items = {}
for node in walk(window):
    if node.get_role() in (Atspi.Role.MENU_ITEM, Atspi.Role.CHECK_MENU_ITEM, Atspi.Role.RADIO_MENU_ITEM,
                           Atspi.Role.MENU):
        items[node.get_name()] = node
for name in ["Tools", "Speed Settings", "Help", "Candy Cane", "Speed Add", "Speed Comment", "Speed Message",
             "F1=Speed Entry", "F2=Add Friend", "F3=Commnt", "F4=Msg", "About",
             "For Help click the last blue dot in Quick Links"] + list(shortcuts):
    if name not in items:
        fail("no menu item %r" % name)
for name, key in shortcuts.items():
    node = items.get(name)
    if node is not None:
        keys = [node.get_key_binding(i) for i in range(node.get_n_actions())]
        if key not in keys:
            fail("menu item %r has keys %s, not %s" % (name, keys, key))
if not any(name.startswith("Vantrel Pro by http://127.0.0.1:") for name in items):
    fail("no menu item 'Vantrel Pro by' the publisher's address")


# The friend count: the label that "Speed#:" labels, read by its number.
def count_label():
    speed = find(window, "Speed#:", L)
    if speed is None:
        return None
    for rel in speed.get_relation_set():
        if rel.get_relation_type() == Atspi.RelationType.LABEL_FOR and rel.get_n_targets() > 0:
            return rel.get_target(0)
    return None


count = count_label()
if count is None:
    fail("no label is labelled by 'Speed#:'")
elif count.get_name() != "0":
    fail("the count label reads %r at startup, not '0'" % count.get_name())

# Open the first member list, rest the pointer on a
# member's profile link and choose "Speed Adder" through its action: the count
# label then reads 1.
# The reader types the member list's address into the address box through its
# editable text and presses Go through the button's action.
address = find(window, "Address", T)
go = find(window, "Go", B)
if address is not None and go is not None:
    here = address.get_text(0, -1)
    if not here.endswith("/net/home"):
        fail("the address box reads %r" % here)
    elif not address.set_text_contents(here[: -len("/net/home")] + "/net/members?page=1"):
        fail("the address box took no text")
    else:
        press(go)


def document_titled(predicate):
    doc = document_of(window, "Web page")
    return doc if doc is not None and predicate(doc.get_name()) else None


def member_link():
    doc = document_titled(lambda title: title == "Members")
    if doc is None:
        return None
    for node in walk(doc):
        if node.get_role() == Atspi.Role.LINK and showing(node) and node.get_name() not in home_names:
            return node
    return None




def queue_window():
    return shown_window(lambda f: f.get_name() == "Queue")


def check_queue_window():
    """Tools, "Queue...": a window of its own whose table reads the waiting ID."""
    item = items.get("Queue\u2026")
    if item is None:
        fail("no menu item 'Queue\u2026' (have %s)" % sorted(items))
        return
    if not press(item):
        fail("the menu item 'Queue\u2026' did not press")
        return
    frame = wait_for("the queue window", queue_window, 20)
    if frame is None:
        return
    table = find(frame, "Waiting friend IDs, the next one first", Atspi.Role.TABLE)
    if table is None:
        fail("no table named 'Waiting friend IDs, the next one first' in the queue window")
        return
    rows = table.get_n_rows()
    if rows != 1:
        fail("the queue table has %d rows, 1 expected" % rows)
    else:
        cell = table.get_accessible_at(0, 0)
        if cell is None or not cell.get_name().isdigit():
            fail("the queue table's first cell reads %r, not a friend ID"
                 % (cell.get_name() if cell is not None else None))
    if find(frame, "1 waiting, the next one first:", L) is None:
        fail("no label '1 waiting, the next one first:' in the queue window")
    for name in ("Delete", "Clear", "Close"):
        if find(frame, name, B) is None:
            fail("no button %r in the queue window" % name)
    close = find(frame, "Close", B)
    if close is not None:
        press(close)

home_names = names_in(home) if home is not None else set()
member = wait_for("a member's profile link on the member list", member_link)
if member is not None and count is not None:
    box = member.get_extents(Atspi.CoordType.SCREEN)
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2)],
                   check=True)
    speed_adder = items.get("Speed Adder")

    def queued():
        # The hover reaches the page and back; choose the item again until it counts.
        if count.get_name() == "0" and speed_adder is not None:
            press(speed_adder)
            time.sleep(0.2)
        return count.get_name() == "1"

    if wait_for("the count label to read 1 after Speed Adder on %r" % member.get_name(), queued, 20):
        check_queue_window()

# A button pressed through its action: Google Search opens the search page.
google = find(window, "Google Search", B)
if google is not None and press(google):
    wait_for("the search page in the main browser's document",
             lambda: document_titled(lambda title: title == "Search"))

# The tool view through its menu item's action: its controls show.
tool = items.get("Vantrel Tool")
if tool is not None and press(tool):
    C = Atspi.Role.COMBO_BOX
    band = [("Font", C), ("Colour", C), ("Size", C), ("Copy", B), ("Go!", B), ("Text Font/Colors:", L),
            ("Your text appears like this...", L), ("Small browser address", T), ("Small web page", F)]
    wait_for("the tool view's controls",
             lambda: all(find(window, name, role) is not None for name, role in band), 20)
    for name, role in band:
        if find(window, name, role) is None:
            fail("no showing %s named %r in the tool view" % (Atspi.role_get_name(role), name))
    if document_of(window, "Small web page") is None:
        fail("the small browser's page is no document")

if failures:
    print("%d failures" % len(failures), file=sys.stderr)
    sys.exit(1)
print("accessibility tree: every control, menu item, the count and the pages found")
