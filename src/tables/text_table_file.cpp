#include "tables/text_table_file.h"

#include "runtime/dos/files.h"
#include "runtime/dos/host_error.h"
#include "runtime/input/console.h"
#include "shared/colour.h"
#include "shared/error_trap.h"
#include "tables/table_editor.h"
#include "tables/table_file.h"

namespace suite::tables {
namespace {

std::string OnDataDrive(const core::Runtime& rt, std::string_view file) {
  return rt.block.data_drive + ":" + std::string(file);
}

// VAL_BASE.INI -> VAL_BASE.NEW
std::string FreshName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t colon = name.find(':');
  const bool has_extension =
      dot != std::string_view::npos && (colon == std::string_view::npos || dot > colon);
  return std::string(has_extension ? name.substr(0, dot) : name) + ".NEW";
}

void Remove(core::Runtime& rt, dos::HostFiles& host, const std::string& name) {
  try {
    host.Unlink(rt.drives.Resolve(name, false).c_str());
  } catch (const RuntimeError&) {
    // Nothing there to remove.
  }
}

}  // namespace

TextTableReader::TextTableReader(core::Runtime& rt, std::string_view file) : rt_(rt) {
  const std::string name = OnDataDrive(rt, file);
  reading_ = shared::Attempt(rt_, [&] {
    rt_.files.Open(kTableFileNumber, name, dos::OpenOptions{.mode = dos::OpenMode::kInput});
  });
}

TextTableReader::~TextTableReader() {
  if (!rt_.files.IsOpen(kTableFileNumber)) return;
  shared::Attempt(rt_, [&] { rt_.files.Close(kTableFileNumber); });
}

std::optional<std::string> TextTableReader::Read(bool item) {
  if (!reading_) return std::nullopt;
  std::string value;
  reading_ = shared::Attempt(rt_, [&] {
    value = item ? rt_.files.InputItem(kTableFileNumber) : rt_.files.LineInput(kTableFileNumber);
  });
  if (!reading_) return std::nullopt;
  return value;
}

std::optional<std::string> TextTableReader::Item() { return Read(true); }
std::optional<std::string> TextTableReader::Line() { return Read(false); }

bool TextTableReader::AtEnd() { return !reading_ || rt_.files.Eof(kTableFileNumber); }

bool WriteTextTable(core::Runtime& rt, dos::HostFiles& host, std::string_view file,
                    const std::vector<std::string>& lines) {
  const std::string name = OnDataDrive(rt, file);
  const std::string fresh = FreshName(name);
  dos::FileTable files(rt.drives, host);
  const bool written = shared::Attempt(rt, [&] {
    // A try that failed half-way starts over from an empty file.
    try {
      files.Close(kTableFileNumber);
    } catch (const RuntimeError&) {
      // It is opened again just below.
    }
    files.Open(kTableFileNumber, fresh, dos::OpenOptions{.mode = dos::OpenMode::kOutput});
    for (const std::string& line : lines) files.PrintLine(kTableFileNumber, line);
    files.Close(kTableFileNumber);
  });
  const bool renamed = written && shared::Attempt(rt, [&] {
                         const std::string from = rt.drives.Resolve(fresh, false).string();
                         const std::string to = rt.drives.Resolve(name, true).string();
                         if (const int rc = host.Rename(from.c_str(), to.c_str()); rc < 0)
                           dos::RaiseHostError(-rc, "rename " + fresh);
                       });
  if (renamed) return true;
  try {
    files.CloseAll();
  } catch (const RuntimeError&) {
    // The new file is given up anyway.
  }
  Remove(rt, host, fresh);
  return false;
}

void RunTextTable(core::Runtime& rt, TableDescription description,
                  const std::function<void(core::Runtime&, TableGrid&)>& load,
                  const std::function<void(core::Runtime&, TableGrid&)>& save) {
  TableGrid grid(std::move(description));
  rt.block.help_context = static_cast<std::int16_t>(grid.description.help_context);
  load(rt, grid);
  input::SetTextColour(rt.console, shared::Colour(rt, handover::kWindowColour));
  TableEditor(rt, grid);
  save(rt, grid);
}

}  // namespace suite::tables
