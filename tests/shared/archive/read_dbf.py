# Reads a dBASE III file with dbfread, an independent reader, and prints what
# it found, one line each, fields separated by "|":
#   FIELD|name|type|length|decimals
#   RECORD|value|value...
#   DELETED|count
import sys

from dbfread import DBF

table = DBF(sys.argv[1], encoding="cp437", load=True, char_decode_errors="strict")
for f in table.fields:
    print("FIELD|%s|%s|%d|%d" % (f.name, f.type, f.length, f.decimal_count))
for record in table.records:
    print("RECORD|" + "|".join(str(v) for v in record.values()))
print("DELETED|%d" % len(table.deleted))
