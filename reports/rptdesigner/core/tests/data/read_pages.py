"""Reads every page of an HTML report site with Python's HTML parser.

Writes one line per table row of every page: the page's file name, then
the texts of the row's cells (entities resolved, blanks and line ends trimmed), all
separated by tabs (a line feed in a cell as "|"); and a line "page<TAB>NAME<TAB>end" when the parser has
read a page to its end.
"""
import html.parser
import os
import sys


class Rows(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows = []
        self.row = None
        self.cell = None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.row = []
        elif tag == "td" and self.row is not None:
            self.cell = []

    def handle_endtag(self, tag):
        if tag == "td" and self.cell is not None and self.row is not None:
            self.row.append("".join(self.cell).strip(" \t\r\n"))
            self.cell = None
        elif tag == "tr" and self.row is not None:
            self.rows.append(self.row)
            self.row = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell.append(data)


def main(folder, out):
    with open(out, "w", encoding="utf-8") as f:
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".htm"):
                continue
            with open(os.path.join(folder, name), "rb") as page:
                text = page.read().decode("cp1252").replace("\r\n", "\n")
            parser = Rows()
            parser.feed(text)
            parser.close()
            for row in parser.rows:
                f.write("\t".join([name] + [c.replace("\n", "|") for c in row]) + "\n")
            f.write("page\t%s\tend\n" % name)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
