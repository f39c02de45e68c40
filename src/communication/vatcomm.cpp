#include "communication/vatcomm.h"

#include <functional>
#include <optional>

#include "communication/adjustments.h"
#include "communication/append.h"
#include "ledger/archive_names.h"
#include "ledger/communication_record.h"
#include "ledger/open_archives.h"
#include "ledger/vat_code_cache.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"
#include "runtime/index/command_text.h"
#include "runtime/index/status.h"
#include "runtime/input/console.h"
#include "shared/colour.h"
#include "shared/error_trap.h"
#include "shared/frame.h"
#include "shared/statements.h"

namespace suite::communication {
namespace {

using shared::Colour;

// "S" or "N", whatever else is typed meanwhile.
bool Confirmed(core::Runtime& rt) {
  rt.console.screen.PrintAt(kConfirmRow, kConfirmColumn, kConfirmText);
  for (;;) {
    const std::string key = basic::UpperCase(input::WaitKey(rt.console));
    if (key == "S") return true;
    if (key == "N") return false;
  }
}

// TABIVA on file and channel 2; a table with records whose index will not
// open is 53 for the box, as every line would be skipped without it. False
// when the user gave up.
bool OpenVatCodes(core::Runtime& rt) {
  const ledger::Archive archive = ledger::Archive::kVatCodes;
  const int file = ledger::EntryOf(archive).file_number;
  const ledger::ArchiveInputs in = ledger::InputsFrom(rt.block);
  if (!shared::OpenIndexed(rt, file, ledger::IndexName(archive, in),
                           [&] { return ledger::OpenArchive(rt, archive, in); }))
    return false;
  core::DbCommand(rt, index::Count(ledger::kVatCodesChannel));
  return true;
}

void ShowWaiting(core::Runtime& rt) {
  input::SetTextColour(rt.console, Colour(rt, handover::kPromptColour));
  rt.console.screen.PrintAt(kWaitRow, kWaitColumn, kWaitText);
  input::SetTextColour(rt.console, Colour(rt, handover::kNormalColour));
  input::ConsoleRefresh(rt.console);
}

void Add(ScanCounts& sum, const ScanCounts& part) {
  sum.entries_read += part.entries_read;
  sum.entries_taken += part.entries_taken;
  sum.lines_added += part.lines_added;
}

}  // namespace

Computation ComputeCommunication(core::Runtime& rt) {
  Computation c;
  const int codes_file = ledger::EntryOf(ledger::Archive::kVatCodes).file_number;
  if (!OpenVatCodes(rt)) {
    c.abandoned = true;
    shared::CloseFile(rt, codes_file);
    return c;
  }
  c.settings = ReadSettings(rt);
  ShowWaiting(rt);

  ledger::VatCodeCache codes(ledger::EntryOf(ledger::Archive::kVatCodes).file_number,
                             ledger::kVatCodesChannel);
  const ScanContext context{c.settings.deferred_cause, CutOffsFor(rt.block.work_date), &codes};
  for (const ScanParameters& scan :
       PlanScans(rt.block.work_date, c.settings.regime_code, !c.settings.deferred_cause.empty())) {
    const std::optional<ScanCounts> counts = RunScan(rt, scan, context, c.totals);
    if (!counts) {
      c.abandoned = true;
      break;
    }
    Add(c.counts, *counts);
  }
  CloseScanFiles(rt);
  c.code_searches = codes.Searches();
  if (c.abandoned) {
    shared::CloseFile(rt, codes_file);
    return c;
  }

  if (c.settings.regime_code == kRegimeFlatRate)
    ApplyFlatRate(c.totals, ReadFlatRate(rt), c.settings.rounding_unit);
  ApplyProRata(c.totals, c.settings.pro_rata_setting, c.settings.per_activity,
               c.settings.activity_rates, c.settings.rounding_unit);
  shared::CloseFile(rt, codes_file);
  return c;
}

void RunVatComm(core::Runtime& rt) {
  shared::DrawTitleBar(rt, shared::Program::kVatComm);
  if (!Confirmed(rt)) shared::ProgramExit(rt, "");

  const Computation c = ComputeCommunication(rt);
  if (c.abandoned) shared::ProgramExit(rt, "");
  const std::optional<std::int64_t> record = AppendCommunication(rt, c.totals);
  if (!record) shared::ProgramExit(rt, "");
  rt.block.next_program_param = ledger::CommunicationHandOverParam(*record);
  shared::ProgramExit(rt, kSuccessor);
}

}  // namespace suite::communication
