// arcfix export, run as the executable: every sheet is read back with
// Python's csv and json modules and compared with the archive, field by
// field, as the archive library reads it in the order `arcfix list` gives.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/basic/amount.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/cp437.h"
#include "runtime/basic/date.h"
#include "runtime/basic/text.h"
#include "runtime/core/runtime.h"
#include "shared/archive/archive_library.h"
#include "shared/frame.h"
#include "suite/arcfix/arcfix_process.h"
#include "suite/arcfix/field_values.h"

namespace suite::arcfix {
namespace {

namespace fs = std::filesystem;

// python3 on the PATH; empty when there is none.
fs::path Python() {
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t from = 0;
  while (from <= dirs.size()) {
    // The last directory has no colon after it, so npos is cut to the length. With "/a:/b" the
    // colons are 2 and 5; from then becomes 6, past the length, and the loop ends.
    const size_t colon = std::min(dirs.find(':', from), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(from, colon - from)) / "python3";
    // An empty entry, as in "/a::/b", is skipped; it would otherwise give the relative path
    // "python3".
    if (colon > from && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    from = colon + 1;
  }
  return {};
}

// Reads a sheet with the csv or json module and prints it one row a line,
// cells separated by US (0x1F): "s:" text, "n:" a JSON number as written,
// "b:1"/"b:0" a JSON boolean, "z:" null. The JSON keys of the objects come
// first, as the CSV header does. Anything malformed ends it with a message.
constexpr const char* kReadBack = R"(
import csv, io, json, sys
path, fmt, sep = sys.argv[1], sys.argv[2], sys.argv[3]
def esc(t):
    return t.replace('\\', '\\\\').replace('\n', '\\n').replace('\r', '\\r').replace('\x1f', '\\u')
text = open(path, 'rb').read().decode('utf-8')
out = []
if fmt == 'csv':
    rows = list(csv.reader(io.StringIO(text, newline=''), delimiter=sep, strict=True))
    for r in rows:
        if len(r) != len(rows[0]):
            sys.exit('a row of %d fields under a header of %d' % (len(r), len(rows[0])))
        out.append('\x1f'.join('s:' + esc(c) for c in r))
else:
    class Num(str):
        pass
    def bad(c):
        sys.exit('not JSON: ' + c)
    doc = json.loads(text, parse_float=Num, parse_int=Num, parse_constant=bad,
                     object_pairs_hook=lambda pairs: pairs)
    if not isinstance(doc, list):
        sys.exit('not an array')
    keys = None
    for pairs in doc:
        if not isinstance(pairs, list):
            sys.exit('not an object')
        k = [name for name, _ in pairs]
        if keys is None:
            keys = k
            out.append('\x1f'.join('s:' + esc(name) for name in k))
        elif k != keys:
            sys.exit('objects with other keys: %r' % k)
        cells = []
        for _, v in pairs:
            if isinstance(v, bool):
                cells.append('b:' + ('1' if v else '0'))
            elif isinstance(v, Num):
                cells.append('n:' + v)
            elif isinstance(v, str):
                cells.append('s:' + esc(v))
            elif v is None:
                cells.append('z:')
            else:
                sys.exit('a value of another kind: %r' % v)
        out.append('\x1f'.join(cells))
sys.stdout.buffer.write(''.join(line + '\n' for line in out).encode('utf-8'))
)";

using Row = std::vector<std::string>;

// Keeps empty parts, so n marks give n + 1 parts: "a,,b" gives "a", "" and "b", and an empty text
// gives one empty part. Cells are matched to fields by position, so dropping an empty one would
// shift the rest of the row.
std::vector<std::string> Split(const std::string& text, char mark) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at; (at = text.find(mark, from)) != std::string::npos; from = at + 1)
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

// A cell as the read-back script escapes it, back to its text.
std::string Unescaped(const std::string& cell) {
  std::string text;
  // One pass from left to right, taking the character after a backslash with it. An escaped
  // backslash followed by "n" thus comes back as those two characters and not as a line feed,
  // which separate replacements could get wrong.
  for (size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] != '\\' || i + 1 == cell.size()) {
      text += cell[i];
      continue;
    }
    const char c = cell[++i];
    text += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 'u' ? '\x1f' : c;
  }
  return text;
}

// Drops the empty part after the closing line feed: "a\nb\n" gives two lines, and an empty text
// gives none. A CR before the line feed stays on the line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines = Split(text, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Every line of the CSV text ends in CR LF.
bool OnlyCrLf(const std::string& text) {
  // A line feed inside a quoted cell is held to the same rule, as quotes are not looked at. An
  // empty text passes.
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  return text.empty() || text.ends_with("\r\n");
}

// The archive of a layout, read in this process through the library (for
// reading alone, as the export reads it).
class Archive {
 public:
  // The order matters: drive, company and layout directory are set before LoadLayout, which needs
  // them to find the files ("#:CLI@.DAT" becomes CLI01.DAT for company 01). Read-only is switched
  // on before the load too, so that opening the archive already falls under it. The layout goes
  // into slot 1, which the other methods use.
  Archive(const fs::path& drive, const std::string& layout)
      : rt_(core::DriveMap{{'F', drive}}, ""), library_(rt_) {
    rt_.block.data_drive = "F";
    rt_.block.company_code = "01";
    rt_.block.work_date = "01-01-2003";
    archive::ArchiveStateOf(rt_).template_path = "F:\\TRK\\";
    shared::WorkDirToggle(rt_);
    library_.SetReadOnly(true);
    loaded_ = library_.LoadLayout(layout, 1);
  }
  bool loaded() const { return loaded_; }
  const archive::Slot& slot() const { return library_.SlotAt(1); }
  int Fields() const { return slot().FieldCount(); }
  // Fields are numbered from 1, as in FILTER=@A3; the loops here run from 1 to Fields().
  const archive::FieldDef& Def(int f) const { return slot().field_defs[static_cast<size_t>(f)]; }
  void Read(std::int32_t rec) { library_.ReadRecord(rec, 1); }
  std::string Get(int f) { return library_.GetField(1, f); }
  // The field's bytes as they lie in the record read last. A dBASE record starts with its deletion
  // mark, which the offsets do not count: in ANA.TRK the second field follows a first one of 6
  // bytes and so starts at byte 1 + 6 = 7.
  std::string Stored(int f) const {
    const archive::Slot& s = slot();
    return s.record.substr(static_cast<size_t>((s.dbf ? 1 : 0) + s.offsets[static_cast<size_t>(f)]),
                           static_cast<size_t>(Def(f).width));
  }
  // Every field as "clear" leaves it: blank texts and dates, zeros.
  bool Blank() {
    // Works on the record read last, so Read must come first. Numbers and flags give "0" when
    // cleared, texts and dates give blanks; one field with something else is enough to make the
    // record count as filled.
    for (int f = 1; f <= Fields(); ++f) {
      std::string text = Get(f);
      basic::TrimBlanks(text);
      if (!text.empty() && text != "0") return false;
    }
    return true;
  }

 private:
  // Declared before library_, which is built on a reference to it and must be destroyed first.
  core::Runtime rt_;
  archive::ArchiveLibrary library_;
  bool loaded_ = false;
};

// The field types whose cells are numbers. A digit is a type as well, as "2" for PREZZO in
// MIX.TRK. "L", "D", "$" and "C" fall outside and are told apart in ExpectCell.
bool IsNumberType(char type) {
  return std::string_view("*%&!#@").find(type) != std::string_view::npos ||
         (type >= '0' && type <= '9');
}

// One cell against its field: the text GetField gives and the bytes stored.
void ExpectCell(const archive::FieldDef& def, const std::string& get, const std::string& stored,
                const std::string& cell, bool json, bool decimal_comma) {
  // A cell is its kind, a colon and the value, so an empty text is still the two characters "s:".
  // The assertion ends this function but not the caller's loop.
  ASSERT_GE(cell.size(), 2u) << cell;
  const char kind = cell[0];
  const std::string value = cell.substr(2);
  if (IsNumberType(def.type)) {
    EXPECT_EQ(kind, json ? 'n' : 's') << cell;
    std::string number = value;
    // The point must be gone altogether; then the commas are turned back, "-0,0625" into
    // "-0.0625", so that the checks below serve both notations.
    if (decimal_comma) {
      EXPECT_EQ(number.find('.'), std::string::npos) << number;
      for (char& c : number)
        if (c == ',') c = '.';
    }
    // Shuts out exponents, plus signs and blanks.
    EXPECT_EQ(number.find_first_not_of("-0123456789."), std::string::npos) << number;
    // No padding after the decimal point: 12.5 and not 12.50. A whole number such as 1000000 has
    // no point and may end in zeros.
    if (number.find('.') != std::string::npos) {
      EXPECT_NE(number.back(), '0') << number;
    }
    switch (def.type) {
      // The text must lead back to the very same four bytes, so 0.1 has to be written with enough
      // digits to give the stored single again. Comparing bytes leaves no tolerance and also tells
      // -0 from 0.
      case '!': {
        const float want = basic::GetSingle(std::span<const char>(stored.data(), 4), 0);
        const float got = std::strtof(number.c_str(), nullptr);
        EXPECT_EQ(std::memcmp(&want, &got, sizeof got), 0) << number << " for " << want;
        break;
      }
      // These must match GetField character for character.
      case '*':
      case '%':
      case '&':
        EXPECT_EQ(number, get);
        break;
      default:  // amounts and decimal texts: the same ten-thousandths
        EXPECT_EQ(basic::Amount::FromText(number).units(), basic::Amount::FromText(get).units())
            << number << " for " << get;
    }
    return;
  }
  // GetField gives "1" or "0". In CSV that is the cell itself; in JSON it must be a real boolean,
  // which the script prints as "b:1" or "b:0".
  if (def.type == 'L') {
    EXPECT_EQ(kind, json ? 'b' : 's') << cell;
    EXPECT_EQ(value, get);
    return;
  }
  EXPECT_EQ(kind, 's') << cell;
  std::string want;
  switch (def.type) {
    // Stored as year, month, day: "20190305" becomes "05/03/2019". Taking the stored bytes keeps
    // the century, which a year of two digits would lose. A blank date is an empty cell.
    case 'D':
      if (stored.find_first_not_of(' ') != std::string::npos)
        want = stored.substr(6, 2) + "/" + stored.substr(4, 2) + "/" + stored.substr(0, 4);
      break;
    // Trailing blanks are kept for this type, while the default case cuts them: "ZZ" in a field of
    // 6 is exported with its four blanks.
    case '$':
      want = basic::Cp437ToUtf8(get);
      break;
    default:
      // A text that is a valid date gets a year of four digits, the century turning at 20:
      // "01/01/03" becomes 01/01/2003 and "31/12/99" becomes 31/12/1999. "1/1/03" and "12/05/60 X"
      // do not pass as dates and stay as typed.
      if (basic::IsValidDate(get)) {
        const std::string yy = get.substr(6, 2);
        want = get.substr(0, 6) + (yy < "20" ? "20" : "19") + yy;
      } else {
        want = std::string(basic::WithoutTrailingBlanks(basic::Cp437ToUtf8(get)));
      }
  }
  EXPECT_EQ(value, want);
}

// Fixture that exports through the executable, lets Python parse the sheet and sets the cells
// against the archive read in this process. Expected values thus come from the stored records and
// not from the exporter's own output.
class ExportTest : public ArcfixTest {
 protected:
  // Skipping in SetUp keeps the test body from running, so the tests can rely on python_ being
  // set.
  void SetUp() override {
    python_ = Python();
    if (python_.empty())
      GTEST_SKIP() << "python3 is not on the PATH: the sheets cannot be read back";
  }

  testkit::ChildResult Export(const std::string& layout,
                              const std::vector<std::string>& more = {}) {
    // The layout follows the verb directly; Script puts drive, company, workstation and year after
    // the options.
    std::vector<std::string> args = {"export", layout};
    args.insert(args.end(), more.begin(), more.end());
    return Script(args);
  }

  // The sheet as Python reads it, the header row first.
  std::vector<Row> ReadBack(const std::string& sheet, bool json, bool decimal_comma) {
    // Written beside the drive directory and not in it, so that DriveFiles does not see it.
    testkit::WriteFile(Root() / "sheet.out", sheet);
    const testkit::ChildResult o = Spawn(python_.string(),
                                         {"-c", kReadBack, (Root() / "sheet.out").string(),
                                          json ? "json" : "csv", decimal_comma ? ";" : ","},
                                         "");
    // EXPECT, because ASSERT needs a function returning void. After a failure the rows read so far
    // are still returned, and the caller's own checks on their number follow.
    EXPECT_EQ(o.status, 0) << o.err;
    std::vector<Row> rows;
    for (const std::string& line : Lines(o.out)) {
      rows.emplace_back();
      // Split first, then unescape: the script writes a US inside a cell as an escape, so a raw
      // one is certain to be a separator.
      for (const std::string& cell : Split(line, '\x1f')) rows.back().push_back(Unescaped(cell));
    }
    return rows;
  }

  // Exports the layout in the format and compares what Python reads with
  // the archive: the records `arcfix list` gives under the same filters,
  // without the blank ones of an archive with keys.
  void ExpectSheetIsArchive(const std::string& layout, bool json, bool decimal_comma,
                            const std::vector<std::string>& filters = {}) {
    SCOPED_TRACE(layout + (json ? " json" : decimal_comma ? " csv;" : " csv,"));
    std::vector<std::string> options = filters;
    if (json) options.insert(options.end(), {"--format", "json"});
    if (decimal_comma) options.push_back("--decimal-comma");
    const testkit::ChildResult exported = Export(layout, options);
    ASSERT_EQ(exported.status, 0) << exported.err;
    if (!json) {
      // Asked of CSV alone; the JSON sheet ends its lines in a plain line feed.
      EXPECT_TRUE(OnlyCrLf(exported.out));
    }
    const std::vector<Row> rows = ReadBack(exported.out, json, decimal_comma);

    // Only the filters go to list, as the format options belong to export. The order of its lines
    // is the order the sheet's rows must have.
    std::vector<std::string> list_args = {"list", layout};
    list_args.insert(list_args.end(), filters.begin(), filters.end());
    const testkit::ChildResult listed = Script(list_args);
    ASSERT_EQ(listed.status, 0) << listed.err;
    Archive archive(Drive(), layout);
    ASSERT_TRUE(archive.loaded());
    std::vector<std::int32_t> records;
    for (const std::string& line : Lines(listed.out)) {
      // The record number is the first column of a list line, before the first tab.
      const auto rec = static_cast<std::int32_t>(std::stol(Split(line, '\t')[0]));
      archive.Read(rec);
      // Same rule as the export's: with keys a blank record counts as cleared, without keys it
      // keeps its row.
      if (archive.slot().key_count > 0 && archive.Blank()) continue;
      records.push_back(rec);
    }

    // The labels carry "s:" because the script prints the header through the same cell form, for
    // JSON keys too.
    Row names;
    for (int f = 1; f <= archive.Fields(); ++f)
      names.push_back("s:" + basic::Cp437ToUtf8(FieldLabel(archive.Def(f))));
    // Index of the first row of data. A CSV sheet has its header even without records, but an
    // empty JSON array has no object to take keys from, so nothing at all is read back and the
    // data would start at 0.
    size_t first = 1;
    if (json && records.empty()) {
      EXPECT_TRUE(rows.empty());
      first = 0;
    } else {
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(rows[0], names);
    }
    // Must stop here on a difference, since the loop below indexes rows by the number of records.
    ASSERT_EQ(rows.size() - first, records.size());
    for (size_t i = 0; i < records.size(); ++i) {
      // Read again, because the loop above left the last listed record in the slot.
      archive.Read(records[i]);
      const Row& row = rows[first + i];
      ASSERT_EQ(row.size(), static_cast<size_t>(archive.Fields()));
      for (int f = 1; f <= archive.Fields(); ++f) {
        SCOPED_TRACE("record " + std::to_string(records[i]) + " " + names[f - 1]);
        ExpectCell(archive.Def(f), archive.Get(f), archive.Stored(f),
                   row[static_cast<size_t>(f - 1)], json, decimal_comma);
      }
    }
  }

  void ExpectReadsBackInEveryFormat(const std::string& layout,
                                    const std::vector<std::string>& filters = {}) {
    // Comma CSV, semicolon CSV and JSON. JSON with a decimal comma is missing because the command
    // line refuses it.
    ExpectSheetIsArchive(layout, false, false, filters);
    ExpectSheetIsArchive(layout, false, true, filters);
    ExpectSheetIsArchive(layout, true, false, filters);
  }

  // Every file of the drive and its bytes, LMDB's lock files aside (a
  // reader takes its place in their table).
  std::map<std::string, std::string> DriveFiles() const {
    // Keyed by path relative to the drive, so comparing two such maps shows a file created,
    // removed or changed in its bytes.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(Drive()))
      if (entry.is_regular_file() && !entry.path().string().ends_with("-lock"))
        files[fs::relative(entry.path(), Drive()).string()] = testkit::ReadFile(entry.path());
    return files;
  }

  fs::path python_;
};

// Every kind of field; key 1 is the code.
constexpr std::string_view kMixedLayout =
    "\"#:MIX@.DAT\"\r\n10,1,4,1,20\r\n\"CODICE\",\"C\",4\r\n\"NOME\",\"C\",20\r\n"
    "\"IMPORTO\",\"#\",8\r\n\"QUOTA\",\"!\",4\r\n\"PEZZI\",\"%\",2\r\n\"DATA\",\"D\",8\r\n"
    "\"ATTIVO\",\"L\",1\r\n\"PREZZO\",\"2\",8\r\n\"SALDO\",\"@\",8\r\n\"GIORNO\",\"C\",8\r\n"
    "\"$1\",\"\",\"\",\"\"\r\n\"1\"\r\n";

TEST_F(ExportTest, EveryKindOfFieldQuotedAndExact) {
  WriteLayout("MIX.TRK", kMixedLayout);
  // B2 is added before A1 so that the sheet proves the key order, not the order of entry. The
  // third record leaves most fields out, which must come out as 0 or as an empty date.
  const std::vector<std::vector<std::string>> adds = {
      {"CODICE=B2", "NOME=Verdì, Bianchi", "IMPORTO=-0.5", "QUOTA=22", "PEZZI=7", "DATA=05/03/20",
       "ATTIVO=N", "PREZZO=-3", "SALDO=1000000", "GIORNO=01/01/03"},
      {"CODICE=A1", "NOME=ROSSI; \"LUCA\"", "IMPORTO=1234.56", "QUOTA=0.1", "PEZZI=-3",
       "DATA=05/03/19", "ATTIVO=S", "PREZZO=12.5", "SALDO=-0.0625", "GIORNO=31/12/99"},
      {"CODICE=C3", "NOME=12/05/60 X", "GIORNO=1/1/03"},
  };
  // Copied on purpose, as the command words are put in front of the fields; fields[2] is then the
  // CODICE that names the failing record.
  for (std::vector<std::string> fields : adds) {
    fields.insert(fields.begin(), {"add", "MIX.TRK"});
    ASSERT_EQ(Script(fields).status, 0) << fields[2];
  }
  const testkit::ChildResult csv = Export("MIX.TRK");
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.err, "");
  // The name with a comma is quoted here but not in the semicolon sheet below. The name with
  // quotes is quoted in both, its inner quotes doubled.
  EXPECT_EQ(csv.out,
            "CODICE,NOME,IMPORTO,QUOTA,PEZZI,DATA,ATTIVO,PREZZO,SALDO,GIORNO\r\n"
            "A1,\"ROSSI; \"\"LUCA\"\"\",1234.56,0.1,-3,05/03/2019,1,12.5,-0.0625,31/12/1999\r\n"
            "B2,\"Verdì, Bianchi\",-0.5,22,7,05/03/1920,0,-3,1000000,01/01/2003\r\n"
            "C3,12/05/60 X,0,0,0,,0,0,0,1/1/03\r\n");
  const testkit::ChildResult comma = Export("MIX.TRK", {"--decimal-comma"});
  ASSERT_EQ(comma.status, 0) << comma.err;
  // Splitting at the line feed leaves the CR at the end of the expected text.
  EXPECT_EQ(Split(comma.out, '\n')[1],
            "A1;\"ROSSI; \"\"LUCA\"\"\";1234,56;0,1;-3;05/03/2019;1;12,5;-0,0625;31/12/1999\r");
  EXPECT_EQ(Split(comma.out, '\n')[2],
            "B2;Verdì, Bianchi;-0,5;22;7;05/03/1920;0;-3;1000000;01/01/2003\r");
  const testkit::ChildResult json = Export("MIX.TRK", {"--format=json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(Split(json.out, '\n')[1],
            "{\"CODICE\": \"A1\", \"NOME\": \"ROSSI; \\\"LUCA\\\"\", \"IMPORTO\": 1234.56, "
            "\"QUOTA\": 0.1, \"PEZZI\": -3, \"DATA\": \"05/03/2019\", \"ATTIVO\": true, "
            "\"PREZZO\": 12.5, \"SALDO\": -0.0625, \"GIORNO\": \"31/12/1999\"},");
  ExpectReadsBackInEveryFormat("MIX.TRK");
  // Leaves B2 alone, whose IMPORTO is -0.5.
  ExpectReadsBackInEveryFormat("MIX.TRK", {"FILTER=@A3<0"});
}

TEST_F(ExportTest, FiltersAndKeyOrderAsForList) {
  ASSERT_EQ(
      Script({"add", "CLI.TRK", "CODICE=C02", "NOME=ROSSI", "IMPORTO=1000.5", "DATA=01/03/02"})
          .status,
      0);
  ASSERT_EQ(Script({"add", "CLI.TRK", "CODICE=C01", "NOME=BIANCHI", "IMPORTO=12"}).status, 0);
  ASSERT_EQ(Script({"add", "CLI.TRK", "CODICE=A09", "NOME=VERDI", "IMPORTO=2000"}).status, 0);
  // C01 with 12 falls out, and A09 comes before C02 by key 1 although it was added last.
  EXPECT_EQ(Export("CLI.TRK", {"FILTER=@A3>=1000"}).out,
            "CODICE,NOME,IMPORTO,DATA\r\nA09,VERDI,2000,\r\nC02,ROSSI,1000.5,01/03/2002\r\n");
  // Filters add up: VERDI with 2000 passes the first but not the second. The && test finds 'ros'
  // in ROSSI, without regard to case.
  EXPECT_EQ(Export("CLI.TRK", {"FILTER=@A3>=1000", "FILTER=$A2 && 'ros'", "--format", "json"}).out,
            "[\n{\"CODICE\": \"C02\", \"NOME\": \"ROSSI\", \"IMPORTO\": 1000.5, \"DATA\": "
            "\"01/03/2002\"}\n]\n");
  EXPECT_EQ(Export("CLI.TRK", {"FILTER=$A1='X'", "--format", "json"}).out, "[]\n");
  ExpectReadsBackInEveryFormat("CLI.TRK", {"FILTER=@A3>=1000"});

  // A number set against a quoted text cannot be read as a filter. That is found before any
  // output, so not even a header is printed.
  const testkit::ChildResult unreadable = Export("CLI.TRK", {"FILTER=@A3>'10'"});
  EXPECT_EQ(unreadable.status, 2);
  EXPECT_EQ(unreadable.out, "");
  EXPECT_NE(unreadable.err.find("filter cannot be read"), std::string::npos) << unreadable.err;
}

TEST_F(ExportTest, ClearedRecordsLeftOutWhereTheKeysTellThem) {
  // The first letter of the name makes the codes KR, KB and KV. Records are numbered as added, so
  // record 2, cleared below, is BIANCHI.
  for (const char* name : {"ROSSI", "BIANCHI", "VERDI"})
    ASSERT_EQ(Script({"add", "CLI.TRK", std::string("CODICE=K") + name[0],
                      std::string("NOME=") + name, "IMPORTO=1"})
                  .status,
              0);
  ASSERT_EQ(Script({"clear", "CLI.TRK", "2"}).status, 0);
  const std::string without_bianchi = "CODICE,NOME,IMPORTO,DATA\r\nKR,ROSSI,1,\r\nKV,VERDI,1,\r\n";
  EXPECT_EQ(Export("CLI.TRK").out, without_bianchi);
  // A rebuild gives the blank record its (blank) keys again: list shows it,
  // the export still leaves it out.
  ASSERT_EQ(Script({"rebuild", "CLI.TRK"}).status, 0);
  EXPECT_EQ(Lines(Script({"list", "CLI.TRK"}).out).size(), 3u);
  EXPECT_EQ(Export("CLI.TRK").out, without_bianchi);
  ExpectReadsBackInEveryFormat("CLI.TRK");

  // Without keys a record is known by its number alone: the blank one keeps
  // its row.
  WriteLayout("NOTE.TRK", "\"#:NOTE.DAT\",1,0,0,1,40,\"TESTO\",\"C\",4,\"1\"\r\n");
  for (const char* text : {"uno", "due", "tre"})
    ASSERT_EQ(Script({"add", "NOTE.TRK", std::string("TESTO=") + text}).status, 0);
  ASSERT_EQ(Script({"clear", "NOTE.TRK", "2"}).status, 0);
  // The blank row is written as two quotes. As an empty line it would reach Python's csv module as
  // a row of no cells, and the read-back script would refuse it under a header of one.
  EXPECT_EQ(Export("NOTE.TRK").out, "TESTO\r\nuno\r\n\"\"\r\ntre\r\n");
  ExpectReadsBackInEveryFormat("NOTE.TRK");

  // A dBASE III record marked deleted is left out.
  WriteLayout("ANA.TRK",
              "\"#:ANA@.DBF\",2,1,6,1,40,\"SIGLA\",\"$\",6,\"NOTE\",\"C\",10,"
              "\"$1\",\"\",\"\",\"\",\"1\"\r\n");
  ASSERT_EQ(Script({"add", "ANA.TRK", "SIGLA=ABCDEF", "NOTE=uno"}).status, 0);
  ASSERT_EQ(Script({"add", "ANA.TRK", "SIGLA=ZZ", "NOTE=due"}).status, 0);
  // The "$" field keeps its padding, four blanks after ZZ, while the "C" field beside it is
  // trimmed.
  EXPECT_EQ(Export("ANA.TRK").out, "SIGLA,NOTE\r\nABCDEF,uno\r\nZZ    ,due\r\n");
  std::string dbf = testkit::ReadFile(Drive() / "ANA01.DBF");
  // Length of the dBASE III header: 32 bytes for the file, 32 for each of the two fields and one
  // that ends the list, 97 in all. The first record's deletion mark is the next byte, index 97.
  const size_t header = 32 * 2 + 33;
  // A blank means not deleted. Seeing it here proves the offset before the byte is overwritten
  // with the deletion mark.
  ASSERT_EQ(dbf[header], ' ');
  dbf[header] = '*';
  testkit::WriteFile(Drive() / "ANA01.DBF", dbf);
  EXPECT_EQ(Export("ANA.TRK").out, "SIGLA,NOTE\r\nZZ    ,due\r\n");
}

TEST_F(ExportTest, NeverWritesToAnArchive) {
  for (const char* name : {"ROSSI", "BIANCHI"})
    ASSERT_EQ(Script({"add", "CLI.TRK", std::string("NOME=") + name, "DATA=31/12/03"}).status, 0);
  WriteLayout(
      "GHOST.TRK",
      "\"#:GHOST@.DAT\"\r\n1,1,4,1,20\r\n\"A\",\"C\",4\r\n\"$1\",\"\",\"\",\"\"\r\n\"1\"\r\n");
  WriteLayout("ANA.TRK",
              "\"#:ANA@.DBF\",1,1,6,1,40,\"SIGLA\",\"C\",6,\"$1\",\"\",\"\",\"\",\"1\"\r\n");
  testkit::WriteFile(Drive() / "ANA01.DBF", "");
  // Taken once the archives, the missing one's layout and the empty ANA01.DBF are in place, so
  // that whatever differs later was done by an export.
  const std::map<std::string, std::string> before = DriveFiles();
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{}, {"--format", "json"}, {"--decimal-comma"}}) {
    EXPECT_EQ(Export("CLI.TRK", options).status, 0);
    // An empty dBASE III file is not given a header, nor an index.
    const testkit::ChildResult empty = Export("ANA.TRK", options);
    EXPECT_EQ(empty.status, 0) << empty.err;
    // The empty test comes first because options[0] does not exist for the plain export. Both CSV
    // forms give the bare header, JSON the empty array.
    EXPECT_EQ(empty.out, options.empty() || options[0] != "--format" ? "SIGLA\r\n" : "[]\n");
    // A missing archive is named and not created.
    const testkit::ChildResult ghost = Export("GHOST.TRK", options);
    EXPECT_EQ(ghost.status, 1);
    EXPECT_EQ(ghost.out, "");
    EXPECT_NE(ghost.err.find("archive F:GHOST01.DAT"), std::string::npos) << ghost.err;
  }
  // Compared after all nine exports, three layouts in three formats.
  EXPECT_EQ(DriveFiles(), before);

  // Without its index the archive is not exported (nor an index made).
  for (const auto& entry : fs::directory_iterator(Drive()))
    if (entry.path().filename().string().starts_with("CLI01.IDX")) fs::remove(entry.path());
  // A second snapshot, as the test itself has just removed the index files.
  const std::map<std::string, std::string> without_index = DriveFiles();
  const testkit::ChildResult lost = Export("CLI.TRK");
  EXPECT_EQ(lost.status, 1);
  EXPECT_EQ(lost.out, "");
  EXPECT_NE(lost.err.find("index cannot be read"), std::string::npos) << lost.err;
  // The message has to give the command that repairs the index, with the layout filled in.
  EXPECT_NE(lost.err.find("arcfix rebuild CLI.TRK"), std::string::npos) << lost.err;
  EXPECT_EQ(DriveFiles(), without_index);
}

TEST_F(ExportTest, ReadsWhatAnotherWorkstationKeepsFromWriters) {
  ASSERT_EQ(Script({"add", "CLI.TRK", "CODICE=C01", "NOME=ROSSI"}).status, 0);
  // Another workstation has the archive open, denying others writing: the
  // export only reads, so it goes on; a change cannot.
  core::Runtime other(core::DriveMap{{'F', Drive()}}, "");
  // Set up by hand as in Archive, but with a lock mode in place of read-only. The library lives in
  // the test's process and holds the file while the child programs run, so it must stay in scope
  // to the end.
  other.block.data_drive = "F";
  other.block.company_code = "01";
  archive::ArchiveStateOf(other).template_path = "F:\\TRK\\";
  shared::WorkDirToggle(other);
  archive::ArchiveLibrary library(other);
  // Set before LoadLayout, so that the archive is opened under it.
  library.SetLockMode(2);
  ASSERT_TRUE(library.LoadLayout("CLI.TRK", 1));
  const testkit::ChildResult exported = Export("CLI.TRK");
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, "CODICE,NOME,IMPORTO,DATA\r\nC01,ROSSI,0,\r\n");
  EXPECT_EQ(Script({"set", "CLI.TRK", "1", "NOME=BIANCHI"}).status, 1);

  // Held for itself alone, it cannot be read either: the box's text says so.
  library.SetLockMode(3);
  // Loaded again into the same slot so that the stricter mode takes hold.
  ASSERT_TRUE(library.LoadLayout("CLI.TRK", 1));
  const testkit::ChildResult held = Export("CLI.TRK");
  EXPECT_EQ(held.status, 1);
  EXPECT_EQ(held.out, "");
  EXPECT_NE(held.err.find("Accesso Impedito al file F:CLI01.DAT"), std::string::npos) << held.err;
}

TEST_F(ExportTest, LayoutsThatCannotBeExportedAreNamed) {
  // The first number announces three fields but one follows, so reading the layout runs past its
  // end.
  WriteLayout("CORTO.TRK", "\"#:CORTO.DAT\"\r\n3,0,0,0,40\r\n\"A\",\"C\",4\r\n");
  WriteLayout("DOPPIO.TRK",
              "\"#:DOPPIO.DAT\",2,0,0,1,40,\"NOTE\",\"C\",4,\"NOTE\",\"C\",4,\"1\"\r\n");
  // The fields are set by number, since the name NOTE would fit both.
  ASSERT_EQ(Script({"add", "DOPPIO.TRK", "1=uno", "2=due"}).status, 0);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  };
  // Status 1 stands for a layout that cannot be loaded, status 2 for a request that cannot be met
  // as given, the doubled field name in JSON included.
  const std::vector<Case> cases = {
      {{"NESSUNO.TRK"}, 1, "layout F:\\TRK\\NESSUNO.TRK"},
      {{"CORTO.TRK"}, 1, "Maschera Danneggiata (error 62)"},
      {{"DOPPIO.TRK", "--format", "json"}, 2, "two fields are named \"NOTE\""},
      {{"CLI.TRK", "--format", "xml"}, 2, "--format takes csv or json"},
      {{"CLI.TRK", "--format", "json", "--decimal-comma"}, 2, "--decimal-comma is for CSV"},
  };
  for (const Case& c : cases) {
    // The first word is the layout, the rest are the options for Export.
    const testkit::ChildResult o = Export(c.args[0], {c.args.begin() + 1, c.args.end()});
    EXPECT_EQ(o.status, c.status) << c.says;
    EXPECT_EQ(o.out, "") << c.says;
    EXPECT_TRUE(o.err.starts_with("arcfix: ")) << o.err;
    EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
  }
  // The same layout goes out as CSV, where columns are known by position and may share a name.
  EXPECT_EQ(Export("DOPPIO.TRK").out, "NOTE,NOTE\r\nuno,due\r\n");
}

TEST_F(ExportTest, EveryArchiveOfTheDemoReadsBackEqual) {
  // The demo company, its annex totals updated and two communications
  // computed, as a new user would have it.
  env_.clear();
  // Runs with env_ empty: the drive is given as a path in the arguments.
  ASSERT_EQ(
      Spawn(MKCOMPANY_BIN, {"--drive", Drive().string(), "--company", "01", "--year", "2003"}, "")
          .status,
      0);
  testkit::WriteFile(Root() / "block.txt",
                     "DataDrive=F\nCompanyCode=01\nWorkDate=12-31-2003\nWorkstationNo=1\n"
                     "CompanyData(1)=01\nCompanyData(2)=DEMO S.R.L.\n");
  testkit::WriteFile(Root() / "davuzare.keys", "<Enter><Enter><Enter><Enter><Enter>");
  testkit::WriteFile(Root() / "vatcomm.keys", "S");
  // Replaces the whole environment for the two programs that follow; SUITE_KEYS is then set for
  // each, as they take different keys.
  env_ = {{"SUITE_DRIVE_F", Drive().string()},
          {"SUITE_BLOCK", (Root() / "block.txt").string()},
          {"SUITE_NO_CHAIN", "1"}};
  env_["SUITE_KEYS"] = (Root() / "davuzare.keys").string();
  const testkit::ChildResult annex = Spawn(DAVUZARE_BIN, {}, "");
  ASSERT_EQ(annex.status, 0) << annex.out << annex.err;
  env_["SUITE_KEYS"] = (Root() / "vatcomm.keys").string();
  // Two runs must leave two records, which the end of the test counts and finds equal.
  for (int i = 0; i < 2; ++i) {
    const testkit::ChildResult communication = Spawn(VATCOMM_BIN, {}, "");
    ASSERT_EQ(communication.status, 0) << communication.out << communication.err;
  }
  // Back to the drive alone, so that arcfix does not get the block or the keys of the other
  // programs.
  env_ = {{"SUITE_DRIVE_F", Drive().string()}};

  const std::map<std::string, std::string> before = DriveFiles();
  std::vector<std::string> layouts;
  for (const auto& entry : fs::directory_iterator(Drive() / "TRK"))
    if (entry.path().extension() == ".TRK") layouts.push_back(entry.path().filename().string());
  // The order of a directory listing is unspecified; sorting makes runs comparable.
  std::sort(layouts.begin(), layouts.end());
  // Without a lower bound the loop would pass on an empty directory.
  ASSERT_GE(layouts.size(), 20u);
  for (const std::string& layout : layouts) {
    if (layout.starts_with("TELANN-")) {
      // The telematic file's record layouts name a work file, no archive.
      const testkit::ChildResult o = Export(layout);
      EXPECT_EQ(o.status, 1) << layout;
      EXPECT_NE(o.err.find("archive TELANN1.TMP"), std::string::npos) << o.err;
      continue;
    }
    ExpectReadsBackInEveryFormat(layout);
  }
  EXPECT_EQ(DriveFiles(), before);

  // What a bookkeeper would look for first.
  const std::vector<std::string> journal = Lines(Export("MOV.TRK").out);
  // The header and 2000 records.
  EXPECT_EQ(journal.size(), 2001u);
  EXPECT_NE(journal[1].find(",02/01/2003,"), std::string::npos) << journal[1];
  const std::vector<std::string> communications = Lines(Export("VATCOMM.TRK").out);
  // The header and one line for each of the two VATCOMM runs.
  ASSERT_EQ(communications.size(), 3u);
  EXPECT_TRUE(communications[1].starts_with("2003,,,,,,,")) << communications[1];
  EXPECT_EQ(communications[1], communications[2]);
  const std::string purchases = Export("PROGA.TRK", {"--decimal-comma"}).out;
  EXPECT_EQ(Lines(purchases).size(), 21u);
  EXPECT_NE(purchases.find(','), std::string::npos) << purchases;  // totals with decimals
}

}  // namespace
}  // namespace suite::arcfix
