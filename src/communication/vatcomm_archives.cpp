#include "communication/vatcomm_archives.h"

#include "ledger/archive_names.h"
#include "runtime/dos/files.h"
#include "runtime/index/command_text.h"
#include "shared/statements.h"

namespace suite::communication {

int FileOf(ledger::Archive archive) { return ledger::EntryOf(archive).file_number; }

shared::Result<> OpenVatCodes(core::Runtime& rt) {
  const ledger::Archive archive = ledger::Archive::kVatCodes;
  const ledger::ArchiveInputs in = ledger::InputsFrom(rt.block);
  if (!shared::OpenWithIndex(rt, FileOf(archive), ledger::IndexName(archive, in),
                             [&] { return ledger::OpenArchive(rt, archive, in); }))
    return shared::kGivenUp;
  core::DbCommand(rt, index::Count(ledger::kVatCodesChannel));
  return {};
}

shared::Result<bool> JournalExists(core::Runtime& rt, char year_digit) {
  const std::string name =
      ledger::DataFileName(ledger::Archive::kJournal, ledger::InputsFrom(rt.block), year_digit);
  return shared::RunStatement(rt, [&] { return dos::Exists(rt.drives, name); });
}

shared::Result<ledger::OpenedArchive> OpenScanArchive(core::Runtime& rt, ledger::Archive archive,
                                                      char year_digit) {
  const ledger::ArchiveInputs in = ledger::InputsFrom(rt.block);
  const int number = FileOf(archive);
  shared::Result<ledger::OpenedArchive> opened =
      shared::OpenWithIndex(rt, number, ledger::IndexName(archive, in, year_digit), [&] {
        return ledger::OpenArchive(rt, archive, in, ledger::OpenChoice{.year_digit = year_digit});
      });
  if (!opened) return shared::kGivenUp;
  // The scan reads the journal and its VAT lines in record order, mostly,
  // and never changes them.
  if (rt.files.IsOpen(number)) rt.files.SetReadAhead(number, ledger::kScanReadAheadBytes);
  return opened;
}

void CloseScanFiles(core::Runtime& rt) {
  shared::CloseFile(rt, FileOf(ledger::Archive::kJournal));
  shared::CloseFile(rt, FileOf(ledger::Archive::kVatLines));
}

shared::Result<> OpenCommunications(core::Runtime& rt) {
  const ledger::Archive archive = ledger::Archive::kCommunication;
  const ledger::ArchiveInputs in = ledger::InputsFrom(rt.block);
  return shared::RunStatement(rt, [&] {
    rt.files.Close(FileOf(archive));
    ledger::OpenArchive(rt, archive, in);
  });
}

}  // namespace suite::communication
