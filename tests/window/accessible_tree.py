#!/usr/bin/python3
"""Prints what a screen reader finds in the windows of a running program: one line for
each object, tab-separated: its depth, role, name and box on the screen (x, y, width,
height). Run it with the system's Python, which has the AT-SPI bindings, on the session
bus that the program was started on.

Usage: accessible_tree.py PROGRAM_NAME
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def walk(node, depth, lines):
    box = node.get_extents(Atspi.CoordType.SCREEN)
    name = (node.get_name() or "").replace("\t", " ").replace("\n", " ")
    lines.append("%d\t%s\t%s\t%d\t%d\t%d\t%d" % (depth, node.get_role_name(), name, box.x, box.y, box.width,
                                                box.height))
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, depth + 1, lines)


def main(program):
    desktop = Atspi.get_desktop(0)
    lines = []
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == program:
            walk(app, 0, lines)
    print("\n".join(lines))


if __name__ == "__main__":
    main(sys.argv[1])
