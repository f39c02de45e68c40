/*
 * Turns rows of code page 437 fields into CSV text and stores it in the export folder.
 * ExportReport fixes the path and the text first and puts only WriteWhole under RunStatement, so a
 * retry writes the same bytes to the same name. WriteWhole carries the first host error through
 * its later steps and raises it once the temporary file is gone.
 */
#include "shared/printer/report_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "runtime/basic/cp437.h"
#include "runtime/dos/host_error.h"
#include "runtime/error.h"
#include "shared/statements.h"

namespace suite::shared {
namespace {

// The separators looked for are ASCII, and no byte of a longer UTF-8 sequence can equal one, so
// going byte by byte is enough: A "B", C becomes "A ""B"", C".
std::string CsvField(std::string_view field) {
  const std::string text = basic::Cp437ToUtf8(field);
  const bool quoted = text.find_first_of(",\"\r\n") != std::string::npos ||
                      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

std::string SafePart(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    out += plain ? c : '_';
  }
  return out;
}

// Writes `text` to `path` through `host`, all of it or nothing under the
// name: a temporary file renamed over it.
void WriteWhole(dos::HostFiles& host, const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  const int fd =
      host.Open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  // The host calls give the negated errno back.
  if (fd < 0) {
    const int err = -fd;
    // The folder itself is missing (or not a folder).
    if (err == ENOENT || err == ENOTDIR) Raise(kPathNotFound, "export folder of " + path);
    dos::RaiseHostError(err, "export " + temporary);
  }
  // A write may take only part of the text, so `done` moves on by what was accepted. A result of 0
  // counts as a full disk; otherwise the loop would never end.
  std::size_t done = 0;
  int err = 0;
  while (done < text.size() && err == 0) {
    const ssize_t n = host.Write(fd, text.data() + done, text.size() - done);
    if (n <= 0)
      err = n < 0 ? static_cast<int>(-n) : ENOSPC;
    else
      done += static_cast<std::size_t>(n);
  }
  // Closing can still report a failed write, so it comes before the rename; an earlier error is
  // kept.
  if (const int rc = host.Close(fd); rc < 0 && err == 0) err = -rc;
  if (err == 0) {
    if (const int rc = host.Rename(temporary.c_str(), path.c_str()); rc < 0) err = -rc;
  }
  if (err != 0) {
    host.Unlink(temporary.c_str());
    dos::RaiseHostError(err, "export " + path);
  }
}

}  // namespace

std::string CsvText(const std::vector<CsvRow>& rows) {
  std::string out;
  for (const CsvRow& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) out += ',';
      out += CsvField(row[i]);
    }
    out += "\r\n";
  }
  return out;
}

std::string CsvAmount(basic::Amount amount) {
  const std::int64_t units = amount.units();
  // Negating as unsigned also holds for the lowest 64-bit value, which has no positive
  // counterpart.
  const std::uint64_t magnitude =
      units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  const auto per_whole = static_cast<std::uint64_t>(basic::Amount::kUnitsPerWhole);
  std::string text = (units < 0 ? "-" : "") + std::to_string(magnitude / per_whole);
  // Adding one whole keeps the leading zeros: at 10000 units per whole, 500 gives "10500", then
  // "0500", then "05".
  std::string fraction = std::to_string(magnitude % per_whole + per_whole).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

std::string ExportFileName(std::string_view report, std::string_view company_code,
                           std::string_view work_date) {
  const std::string_view year =
      work_date.size() >= 4 ? work_date.substr(work_date.size() - 4) : work_date;
  // Padding blanks go first, as SafePart would turn each into "_".
  std::string company(company_code);
  while (!company.empty() && company.back() == ' ') company.pop_back();
  return std::string(report) + "_" + SafePart(company) + "_" + SafePart(year) + ".csv";
}

bool ExportReport(core::Runtime& rt, std::string_view file_name, const std::vector<CsvRow>& rows) {
  if (rt.export_folder.empty()) return false;
  std::string path = rt.export_folder;
  if (path.back() != '/') path += '/';
  path += file_name;
  const std::string text = CsvText(rows);
  return static_cast<bool>(RunStatement(rt, [&] { WriteWhole(*rt.export_files, path, text); }));
}

}  // namespace suite::shared
