"""Reads or writes xBase tables with Debian's own python3-dbfread and
python3-dbf, as an independent check of the drivers' files.

  dbf_check.py read <table.dbf> <out.txt>     fields and records as text lines
  dbf_check.py write <table.dbf> <db3|clp|fp>  a table with a memo column
"""
import sys
import warnings

warnings.simplefilter("ignore")


def text(value):
    if value is None:
        return "None"
    if hasattr(value, "isoformat"):
        return value.isoformat()
    return str(value)


def read(path, out):
    import dbfread
    table = dbfread.DBF(path, encoding="cp1252", char_decode_errors="strict")
    with open(out, "w", encoding="utf-8") as f:
        for field in table.fields:
            f.write("F %s %s %d %d\n" % (field.name, field.type, field.length, field.decimal_count))
        for record in table:
            f.write("R " + "|".join(text(v) for v in record.values()) + "\n")


def write(path, kind):
    import dbf
    table = dbf.Table(path, "NAME C(10); QTY N(6,0); OK L; NOTES M", dbf_type=kind, codepage="cp1252")
    table.open(dbf.READ_WRITE)
    table.append(("alpha", 12, True, "first memo"))
    table.append(("beta", -3, False, "x" * 700))
    table.append(("", 0, False, ""))
    table.close()


if __name__ == "__main__":
    if sys.argv[1] == "read":
        read(sys.argv[2], sys.argv[3])
    else:
        write(sys.argv[2], sys.argv[3])
