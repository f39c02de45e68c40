/*
 * Opens the communication archive on its catalogue file number as one trapped statement, closing
 * that number first so that a file still open on it is not in the way.
 */
#include "communication/vatcomm_archives.h"

#include "ledger/open_archives.h"
#include "shared/statements.h"

namespace suite::communication {

int FileOf(ledger::Archive archive) { return ledger::EntryOf(archive).file_number; }

shared::Result<> OpenCommunications(core::Runtime& rt) {
  const ledger::Archive archive = ledger::Archive::kCommunication;
  const ledger::ArchiveInputs in = ledger::InputsFrom(rt.block);
  return shared::RunStatement(rt, [&] {
    rt.files.Close(FileOf(archive));
    ledger::OpenArchive(rt, archive, in);
  });
}

}  // namespace suite::communication
