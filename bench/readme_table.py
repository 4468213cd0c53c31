"""Replaces the table between <!-- bench:NAME --> and <!-- /bench:NAME --> in README.md.

Usage: python3 bench/readme_table.py NAME < table.md
"""
import pathlib
import re
import sys

name = sys.argv[1]
table = sys.stdin.read().strip()
readme = pathlib.Path(__file__).resolve().parent.parent / "README.md"
text = readme.read_text(encoding="utf-8")
pattern = re.compile(r"(<!-- bench:%s -->\n).*?(<!-- /bench:%s -->)" % (name, name), re.S)
if not pattern.search(text):
    sys.exit("README.md has no bench:%s markers" % name)
readme.write_text(pattern.sub(lambda m: m.group(1) + table + "\n" + m.group(2), text), encoding="utf-8")
