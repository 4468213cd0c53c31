#!/usr/bin/python3
"""Prints what a screen reader finds in the windows of a running program: one line for
each object, tab-separated: its depth, role, name, box on the screen (x, y, width,
height) and description. Run it with the system's Python, which has the AT-SPI bindings, on the session
bus that the program was started on.

With --checked NAME it prints "checked" or "unchecked" for the first object of that name (a
check-mark menu item), and nothing when there is none.

With --press NAME it instead carries out the first action (a click, for a menu item or
a button) of the first object of that name, as a screen reader's user would, and prints
nothing. The program may take its time to answer: a window opened by the action holds
the answer back until it closes, so the call gives up waiting after a moment.

Usage: accessible_tree.py PROGRAM_NAME [--press NAME | --checked NAME]
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def walk(node, depth, lines):
    box = node.get_extents(Atspi.CoordType.SCREEN)
    name = (node.get_name() or "").replace("\t", " ").replace("\n", " ")
    description = (node.get_description() or "").replace("\t", " ").replace("\n", " ")
    lines.append("%d\t%s\t%s\t%d\t%d\t%d\t%d\t%s" % (depth, node.get_role_name(), name, box.x, box.y, box.width,
                                                    box.height, description))
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, depth + 1, lines)


def named(node, name):
    """The object's name is NAME, or NAME followed by what the game adds after an
    ideographic space (the 復習 item's count of the day: 復習(R)　今日 3語)."""
    own = node.get_name() or ""
    return own == name or own.startswith(name + "\u3000")


def find(node, name):
    if named(node, name):
        return node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        found = find(child, name) if child is not None else None
        if found is not None:
            return found
    return None


def main(argv):
    program = argv[1]
    desktop = Atspi.get_desktop(0)
    apps = [desktop.get_child_at_index(i) for i in range(desktop.get_child_count())]
    apps = [app for app in apps if app is not None and app.get_name() == program]
    if len(argv) > 3 and argv[2] == "--checked":
        for app in apps:
            target = find(app, argv[3])
            if target is not None:
                checked = target.get_state_set().contains(Atspi.StateType.CHECKED)
                print("checked" if checked else "unchecked")
                return 0
        return 1
    if len(argv) > 3 and argv[2] == "--press":
        for app in apps:
            target = find(app, argv[3])
            if target is not None:
                Atspi.set_timeout(2000, -1)
                try:
                    target.do_action(0)
                except gi.repository.GLib.Error:
                    pass  # no answer yet: a modal window it opened holds it back
                return 0
        return 1
    lines = []
    for app in apps:
        walk(app, 0, lines)
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
