#include "suite/arcfix/script.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "runtime/basic/cp437.h"
#include "runtime/basic/text.h"
#include "runtime/dos/closing_guard.h"
#include "runtime/handover/block_file.h"
#include "runtime/handover/chain.h"
#include "runtime/index/command_text.h"
#include "runtime/input/key_source.h"
#include "shared/archive/archive_state.h"
#include "shared/archive/dbase.h"
#include "shared/archive/layout_reader.h"
#include "shared/error_messages.h"
#include "shared/filter/filter.h"
#include "shared/frame.h"
#include "shared/select/archive_fields.h"
#include "shared/select/select_state.h"
#include "shared/statements.h"
#include "suite/arcfix/arcfix_archives.h"
#include "suite/arcfix/field_values.h"
#include "suite/arcfix/spreadsheet.h"

namespace suite::arcfix {
namespace {

// The archive could not be read or written as asked; what() says why.
class CommandFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Something waited for a key; what() is the text on the screen then.
class AnswerWanted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string Utf8(std::string_view cp437) { return basic::Cp437ToUtf8(cp437); }

// A command-line text as code page 437; a character the code page lacks
// is refused rather than stored as something else.
std::string FromUtf8(std::string_view text, std::string_view what) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    const char32_t ch = basic::DecodeUtf8(text, pos);
    const int byte = ch == 0xFFFD ? -1 : basic::UnicodeToCp437(ch);
    if (byte < 0)
      throw UsageError(std::string(what) + " \"" + std::string(text) +
                       "\" holds a character that code page 437 lacks");
    out += static_cast<char>(byte);
  }
  return out;
}

// The screen's text without frames and blanks: what a box says.
std::string BoxText(const screen::Screen& screen) {
  std::string text;
  for (int r = 1; r <= screen::kRows; ++r) {
    std::string row;
    for (int c = 1; c <= screen::kColumns; ++c) {
      const unsigned char ch = screen.At(r, c).ch;
      const bool frame = ch >= 0xB3 && ch <= 0xDA;
      row += (ch == 0 || frame) ? ' ' : static_cast<char>(ch);
    }
    basic::TrimBlanks(row);
    if (row.empty()) continue;
    if (!text.empty()) text += ' ';
    text += row;
  }
  return text;
}

// Keys of a run that has nobody to answer: asking for one ends the command.
class NoKeys : public input::KeySource {
 public:
  explicit NoKeys(const screen::Screen& screen) : screen_(screen) {}
  std::string Poll() override {
    const std::string text = BoxText(screen_);
    throw AnswerWanted(text.empty() ? "a key was wanted" : Utf8(text));
  }
  double Now() override { return now_ += 0.05; }

 private:
  const screen::Screen& screen_;
  double now_ = 0;
};

std::string RunTimeMessage(const RuntimeError& e) {
  return Utf8(shared::ErrorMessage(shared::Program::kArcFix, e.number(), e.index_text())) +
         " (error " + std::to_string(e.number()) + ")";
}

// Why a layout did not load: it is read again here for the failure the
// library keeps to itself.
std::string LayoutFailure(core::Runtime& rt, const std::string& name) {
  const std::string path = archive::ArchiveStateOf(rt).template_path + name;
  try {
    archive::Slot scratch;
    archive::ReadLayoutFile(rt.files, path, scratch);
    return "layout " + Utf8(path) + " cannot be loaded";
  } catch (const RuntimeError& e) {
    return "layout " + Utf8(path) + ": " + RunTimeMessage(e);
  }
}

// REC of the command line: a record of the archive, 1..RecordCount.
std::int32_t CommandRecord(archive::ArchiveLibrary& library, const std::string& text) {
  const std::int32_t count = library.RecordCount(kSlot);
  const bool digits = !text.empty() && text.size() <= 9 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  const long n = digits ? std::stol(text) : 0;
  if (n < 1 || n > count)
    throw UsageError("record " + text + " is not in the archive" +
                     (count > 0 ? " (1 to " + std::to_string(count) + ")" : " (it is empty)"));
  return static_cast<std::int32_t>(n);
}

struct FieldValue {
  int field = 0;
  std::string value;  // code page 437, as SetField is to get it
};

// Every FIELD=VALUE checked before anything is written.
std::vector<FieldValue> Values(archive::ArchiveLibrary& library, const CommandLine& line) {
  const archive::Slot& s = library.SlotAt(kSlot);
  std::vector<FieldValue> values;
  for (const Assignment& a : line.assignments) {
    FieldValue v;
    v.field = FieldOf(s, FromUtf8(a.field, "field"));
    if (v.field == 0) throw UsageError("no field \"" + a.field + "\" in " + line.layout);
    v.value = FromUtf8(a.value, "value");
    const archive::FieldDef& def = s.field_defs[static_cast<size_t>(v.field)];
    const ValueCheck check = PrepareValue(def, v.value);
    if (check != ValueCheck::kOk)
      throw UsageError(a.field + "=" + a.value + ": " + Utf8(FieldLabel(def)) + " " +
                       Utf8(CheckText(check)));
    values.push_back(std::move(v));
  }
  return values;
}

void Store(core::Runtime& rt, archive::ArchiveLibrary& library, archive::StoreOp op,
           std::int32_t& rec) {
  library.StoreRecord(kSlot, op, rec);
  if (rt.db_status != 0)
    throw CommandFailure("the index refused the change (status " + std::to_string(rt.db_status) +
                         "); nothing was written");
}

// A change of the archive (ChangeArchive). The script has no error trap: a
// failure, another workstation holding the table included, goes on up.
void Change(core::Runtime& rt, archive::ArchiveLibrary& library,
            const std::function<void()>& change) {
  if (!ChangeArchive(rt, library, kSlot, change))
    throw CommandFailure("the change was given up; nothing was written");
}

// Visits the records list and export show: in the order of key 1 (record
// order for an archive without keys), each read into the slot, only those
// that pass every FILTER= of the command line.
void EachRecord(core::Runtime& rt, archive::ArchiveLibrary& library, const CommandLine& line,
                const std::function<void(std::int32_t)>& visit) {
  std::string parameter;
  for (const std::string& f : line.filters)
    parameter += (parameter.empty() ? "" : ";") + FromUtf8(f, "filter");
  std::string& filter_text = select::SelectStateOf(rt).filter_text;
  filter_text = filter::SetFilter(parameter);
  select::ArchiveFields fields(library);
  const auto emit = [&](std::int32_t rec) {
    library.ReadRecord(rec, kSlot);
    if (!filter_text.empty()) {
      const std::int16_t result = filter::FilterResult(fields, filter_text);
      if (result == filter::kUnreadable)
        throw UsageError("the filter cannot be read: " + Utf8(filter_text));
      if (result != filter::kHolds) return;
    }
    visit(rec);
  };
  if (library.SlotAt(kSlot).key_count <= 0) {
    const std::int32_t count = library.RecordCount(kSlot);
    for (std::int32_t rec = 1; rec <= count; ++rec) emit(rec);
    return;
  }
  const shared::ScanEnd end =
      shared::ScanIndex(rt, shared::IndexScan{.channel = kSlot, .key = 1},
                        [&](std::int64_t rec) { emit(static_cast<std::int32_t>(rec)); });
  if (!end.complete()) {
    std::string failure = "the index cannot be read (status " + std::to_string(end.status) + ")";
    if (line.verb == Verb::kExport)
      failure += ": arcfix rebuild " + line.layout + " builds it again from the records";
    throw CommandFailure(failure);
  }
}

void List(core::Runtime& rt, archive::ArchiveLibrary& library, const CommandLine& line,
          std::ostream& out) {
  EachRecord(rt, library, line, [&](std::int32_t) { out << RecordLine(library, kSlot) << '\n'; });
}

// Why the archive's data file did not open for reading: it is opened here
// once more for the failure the library keeps to itself.
std::string ArchiveFailure(core::Runtime& rt, const std::string& data_name) {
  const std::string name = "archive " + Utf8(data_name);
  try {
    dos::OpenOptions options;
    options.mode = dos::OpenMode::kBinary;
    options.access = dos::Access::kRead;
    dos::ClosingGuard opened(rt.files, archive::LayoutFileNumber);
    rt.files.Open(archive::LayoutFileNumber, data_name, options);
    return name + " cannot be opened for reading";
  } catch (const RuntimeError& e) {
    return name + ": " + RunTimeMessage(e);
  }
}

// Every record for a spreadsheet (spreadsheet.h), written out only once
// all of it has been read: a failure on the way leaves no half a sheet.
void Export(core::Runtime& rt, archive::ArchiveLibrary& library, const CommandLine& line,
            std::ostream& out) {
  const archive::Slot& s = library.SlotAt(kSlot);
  if (!rt.files.IsOpen(archive::SlotFileBase + kSlot))
    throw CommandFailure(ArchiveFailure(rt, s.data_name));
  SheetOptions options;
  options.format = line.format.value_or(ExportFormat::kCsv) == ExportFormat::kJson
                       ? SheetFormat::kJson
                       : SheetFormat::kCsv;
  options.decimal_comma = line.decimal_comma;
  std::vector<std::string> names;
  for (int f = 1; f <= s.FieldCount(); ++f) {
    names.push_back(Utf8(FieldLabel(s.field_defs[static_cast<size_t>(f)])));
    if (options.format != SheetFormat::kJson) continue;
    for (size_t before = 0; before + 1 < names.size(); ++before)
      if (names[before] == names.back())
        throw UsageError("two fields are named \"" + names.back() + "\" in " + line.layout +
                         ": JSON needs a name for each; --format csv exports them");
  }
  std::ostringstream sheet;
  SheetWriter writer(sheet, options, names);
  // A record has left the index when it was cleared; a rebuild brings it
  // back, blank. Without keys a record is known by its number, its row.
  const bool keyed = s.key_count > 0;
  if (library.RecordCount(kSlot) > 0) {
    EachRecord(rt, library, line, [&](std::int32_t) {
      if (s.dbf && !s.record.empty() && s.record[0] == archive::DbaseDeleted) return;
      std::vector<Cell> cells;
      for (int f = 1; f <= s.FieldCount(); ++f) cells.push_back(CellOf(library, kSlot, f));
      if (keyed && IsClearedRecord(s, cells)) return;
      writer.Row(cells);
    });
  }
  writer.Finish();
  out << sheet.str();
}

void Carry(core::Runtime& rt, archive::ArchiveLibrary& library, const CommandLine& line,
           std::ostream& out) {
  std::int32_t rec = 0;
  switch (line.verb) {
    case Verb::kList:
      List(rt, library, line, out);
      return;
    case Verb::kGet:
      library.ReadRecord(CommandRecord(library, line.record), kSlot);
      out << RecordLine(library, kSlot) << '\n';
      return;
    case Verb::kSet: {
      rec = CommandRecord(library, line.record);
      const std::vector<FieldValue> values = Values(library, line);
      // Read for update under the lock too: the record as it is now.
      Change(rt, library, [&] {
        library.ReadForUpdate(rec, kSlot);
        for (const FieldValue& v : values) library.SetField(kSlot, v.field, v.value);
        Store(rt, library, archive::StoreOp::kModify, rec);
      });
      return;
    }
    case Verb::kAdd: {
      const std::vector<FieldValue> values = Values(library, line);
      // Before the lock: the blank record opens the archive again.
      BlankRecord(library, kSlot);
      for (const FieldValue& v : values) library.SetField(kSlot, v.field, v.value);
      Change(rt, library, [&] { Store(rt, library, archive::StoreOp::kInsert, rec); });
      out << rec << '\n';
      return;
    }
    case Verb::kClear:
      rec = CommandRecord(library, line.record);
      Change(rt, library, [&] {
        library.ReadForUpdate(rec, kSlot);
        Store(rt, library, archive::StoreOp::kClear, rec);
      });
      return;
    case Verb::kRebuild:
      Change(rt, library, [&] { Store(rt, library, archive::StoreOp::kRebuild, rec); });
      return;
    case Verb::kExport:
      Export(rt, library, line, out);
      return;
    case Verb::kInteractive:
    case Verb::kHelp:
      return;
  }
}

void CloseEverything(core::Runtime& rt) {
  try {
    core::DbCommand(rt, index::CloseAll());
    rt.files.CloseAll();
  } catch (const RuntimeError&) {
    // The command's own outcome has been told; a failing close adds nothing.
  }
}

}  // namespace

void ApplyOptions(const CommandLine& line, handover::SharedBlock& block) {
  if (line.drive) block.data_drive = std::string(1, *line.drive);
  if (line.company) block.company_code = *line.company;
  if (line.year) {
    if (block.work_date.size() == 10)
      block.work_date.replace(6, 4, *line.year);
    else
      block.work_date = "01-01-" + *line.year;
  }
  if (line.workstation)
    block.workstation_no = static_cast<std::int16_t>(*line.workstation);
  else if (block.workstation_no == 0)
    block.workstation_no = 1;  // no block: the first workstation, as the menu's default
}

int RunScript(const CommandLine& line, std::ostream& out, std::ostream& err) {
  core::DriveMap drives;
  for (char d = 'A'; d <= 'Z'; ++d) {
    const char* dir = std::getenv((std::string("SUITE_DRIVE_") + d).c_str());
    if (dir != nullptr && *dir != '\0') drives[d] = dir;
  }
  handover::SharedBlock block;
  try {
    block = handover::LoadBlockFromEnvironment();
  } catch (const handover::BlockFileError& e) {
    err << "arcfix: " << e.what() << '\n';
    return kUsage;
  }
  core::Runtime rt(drives, "");
  rt.block = std::move(block);
  return RunScriptIn(rt, line, out, err);
}

int RunScriptIn(core::Runtime& rt, const CommandLine& line, std::ostream& out, std::ostream& err) {
  ApplyOptions(line, rt.block);
  if (rt.block.data_drive.empty()) {
    err << "arcfix: no data drive: give --drive X, or SUITE_BLOCK with DataDrive\n";
    return kUsage;
  }
  const char drive = static_cast<char>(rt.block.data_drive[0] & ~0x20);
  if (drive < 'A' || drive > 'Z' || !rt.drives.IsMapped(drive)) {
    err << "arcfix: drive " << Utf8(rt.block.data_drive) << " is not mapped: set SUITE_DRIVE_"
        << drive << " to its directory\n";
    return kUsage;
  }
  rt.UseKeys(std::make_unique<NoKeys>(rt.console.screen));
  int status = kDone;
  try {
    shared::ProgramStart(rt, shared::Program::kArcFix);
    rt.trap.reset();
    shared::PathFile(rt, 1, archive::ArchiveStateOf(rt).template_path);
    shared::WorkDirToggle(rt);
    archive::ArchiveLibrary library(rt);
    library.SetReadOnly(line.verb == Verb::kExport);
    const std::string layout = FromUtf8(line.layout, "layout name");
    if (!library.LoadLayout(layout, kSlot)) throw CommandFailure(LayoutFailure(rt, layout));
    Carry(rt, library, line, out);
  } catch (const UsageError& e) {
    err << "arcfix: " << e.what() << '\n';
    status = kUsage;
  } catch (const CommandFailure& e) {
    err << "arcfix: " << e.what() << '\n';
    status = kFailed;
  } catch (const AnswerWanted& e) {
    err << "arcfix: " << e.what() << '\n';
    status = kFailed;
  } catch (const RuntimeError& e) {
    err << "arcfix: " << RunTimeMessage(e) << '\n';
    status = kFailed;
  } catch (const shared::ProgramEnded&) {
    err << "arcfix: the archive library left the program\n";
    status = kFailed;
  }
  CloseEverything(rt);
  out.flush();
  return status;
}

}  // namespace suite::arcfix
