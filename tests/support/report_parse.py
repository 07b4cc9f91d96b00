#!/usr/bin/python3
"""Reads a report with a real parser and prints its entries, one line each, fields split by
the unit separator. An HTML cell that holds markup other than its own font and b tags, or
markup outside the table that data could have added, makes the first line BAD.

With a third argument "decoded", each field is also read back from the program's own escape
(_xHHHH_ for a character neither format carries) and printed as the hex of its UTF-8 bytes, so
that line ends and control characters inside a value survive the line-by-line output."""
import re
import sys
import xml.etree.ElementTree as ElementTree
from html.parser import HTMLParser

SEP = "\x1f"
DECODED = len(sys.argv) > 3 and sys.argv[3] == "decoded"
ESCAPE = re.compile(r"_x([0-9A-Fa-f]{4})_")


def shown(text):
    if not DECODED:
        return text
    return ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), text).encode("utf-8").hex()


def xml_entries(path):
    root = ElementTree.parse(path).getroot()
    print(root.tag)
    for entry in root:
        print(SEP.join(f"{field.tag}={shown(field.text or '')}" for field in entry))


class Table(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell, self.cell_tags, self.bad, self.scripts = [], None, [], False, 0

    def handle_starttag(self, tag, attrs):
        if tag == "script":
            self.scripts += 1
        if tag == "tr":
            self.rows.append([])
        elif tag == "td":
            self.cell, self.cell_tags = "", []
        elif self.cell is not None:
            self.cell_tags.append(tag)

    def handle_endtag(self, tag):
        if tag == "td":
            if self.cell_tags != ["font", "b"]:
                self.bad = True
            self.rows[-1].append(self.cell)
            self.cell = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data


def html_entries(path):
    table = Table()
    with open(path, encoding="ascii") as page:
        table.feed(page.read())
    table.close()
    print("BAD" if table.bad or table.scripts != 2 else "OK")
    for row in table.rows:
        print(SEP.join(shown(cell) for cell in row))


if __name__ == "__main__":
    (html_entries if sys.argv[1] == "html" else xml_entries)(sys.argv[2])
