#include "suite/mkcompany/journal_writer.h"

#include <algorithm>

#include "ledger/open_archives.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/date.h"
#include "runtime/error.h"

namespace suite::company {
namespace {

using ledger::Archive;

constexpr int kJournalKeyLength = 6;

// Appends the lines of journal record `record` (each encoded in `buffer`),
// each starting with the record's number and keyed by it and its own, and
// counts them.
template <class Line>
void AppendLines(std::int64_t record, const std::vector<Line>& lines, std::string& buffer,
                 SequentialFile& file, IndexLoad& keys, std::int64_t& count) {
  for (std::size_t n = 0; n < lines.size(); ++n) {
    buffer.assign(Line::kLength, '\0');
    lines[n].Encode(buffer);
    basic::PutSingle(buffer, 0, static_cast<float>(record));
    file.Append(buffer);
    keys.Add(ledger::LineKey(record, static_cast<int>(n)));
    ++count;
  }
}

}  // namespace

JournalWriter::JournalWriter(const DriveAccess& drive, const ledger::ArchiveInputs& in,
                             char year_digit)
    : drive_(drive),
      in_(in),
      year_digit_(year_digit),
      journal_(drive, ledger::DataFileName(Archive::kJournal, in, year_digit)),
      vat_lines_(drive, ledger::DataFileName(Archive::kVatLines, in, year_digit)),
      account_lines_(drive, ledger::DataFileName(Archive::kAccountLines, in, year_digit)),
      journal_keys_(kJournalKeyLength),
      vat_keys_(ledger::kLineKeyLength),
      account_keys_(ledger::kLineKeyLength) {
  static_assert(kJournalKeyLength == 6);
}

JournalWriter::~JournalWriter() = default;

std::int64_t JournalWriter::Add(const Entry& entry) {
  const std::int64_t record = counts_.entries + 1;
  const std::size_t lines = std::max(entry.vat_lines.size(), entry.account_lines.size());
  if (lines > 0) {
    // Both raise 5 for what LineKey cannot name, before anything is written.
    ledger::LineKey(record, 0);
    ledger::LineKey(record, static_cast<int>(lines - 1));
  }

  record_.assign(ledger::JournalEntry::kLength, ' ');
  entry.journal.Encode(record_);
  journal_.Append(record_);
  journal_keys_.Add(basic::DateYymmdd(entry.journal.entry_date));
  ++counts_.entries;

  AppendLines(record, entry.vat_lines, record_, vat_lines_, vat_keys_, counts_.vat_lines);
  AppendLines(record, entry.account_lines, record_, account_lines_, account_keys_,
              counts_.account_lines);
  return record;
}

void JournalWriter::Finish() {
  journal_.Close();
  vat_lines_.Close();
  account_lines_.Close();
  journal_keys_.Write(drive_, ledger::IndexName(Archive::kJournal, in_, year_digit_),
                      ledger::EntryOf(Archive::kJournal).channel);
  vat_keys_.Write(drive_, ledger::IndexName(Archive::kVatLines, in_, year_digit_),
                  ledger::EntryOf(Archive::kVatLines).channel);
  account_keys_.Write(drive_, ledger::IndexName(Archive::kAccountLines, in_, year_digit_),
                      ledger::EntryOf(Archive::kAccountLines).channel);
}

JournalCounts WriteJournal(const DriveAccess& drive, const ledger::ArchiveInputs& in,
                           char year_digit, const std::vector<Entry>& entries) {
  JournalWriter writer(drive, in, year_digit);
  for (const Entry& e : entries) writer.Add(e);
  writer.Finish();
  return writer.Counts();
}

}  // namespace suite::company
