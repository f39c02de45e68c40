/*
 * Takes one run from the question to the start of the next program. The scans add into the totals
 * of a single Computation, which the flat-rate and pro-rata rules then rewrite, so those rules
 * must run once and after the last scan. The abandoned flag keeps incomplete totals from reaching
 * the append. Only an appended record leads on to the form program.
 */
#include "communication/vatcomm.h"

#include <optional>

#include "communication/append.h"
#include "communication/screen.h"
#include "communication/vatcomm_archives.h"
#include "ledger/communication_record.h"
#include "ledger/table_hold.h"
#include "ledger/vat_code_cache.h"
#include "runtime/basic/text.h"
#include "runtime/input/console.h"
#include "shared/colour.h"
#include "shared/frame.h"
#include "shared/program_main.h"
#include "shared/program_table.h"
#include "shared/statements.h"

namespace suite::communication {
namespace {

using shared::Colour;

// "S" or "N", whatever else is typed meanwhile.
bool Confirmed(core::Runtime& rt) {
  shared::DrawScreen(rt.console.screen, kQuestionScreen);
  for (;;) {
    const std::string key = basic::UpperCase(input::WaitKey(rt.console));
    // A key without a binding gives no answer, and the loop waits for the next one.
    if (const std::optional<Answer> answer = kAnswerKeys.ActionOf(key))
      return *answer == Answer::kGoOn;
  }
}

void ShowWaiting(core::Runtime& rt) {
  input::SetTextColour(rt.console, Colour(rt, handover::kPromptColour));
  shared::DrawScreen(rt.console.screen, kWaitingScreen);
  // The colour is set back at once, so text drawn later does not appear in the prompt colour.
  input::SetTextColour(rt.console, Colour(rt, handover::kNormalColour));
  input::ConsoleRefresh(rt.console);
}

// Only the counts need adding up here: RunScan gets c.totals itself and adds to it directly.
void Add(ScanCounts& sum, const ScanCounts& part) {
  sum.entries_read += part.entries_read;
  sum.lines_added += part.lines_added;
}

}  // namespace

Computation ComputeCommunication(core::Runtime& rt) {
  Computation c;
  const int codes_file = FileOf(ledger::Archive::kVatCodes);
  // The codes held until the last line is summed: the close lets them go.
  if (!ledger::OpenVatCodes(rt) || !ledger::TakeTableHold(rt, ledger::Archive::kVatCodes)) {
    // The table may already be open when only the hold was given up, so this path closes it too.
    c.abandoned = true;
    shared::CloseFile(rt, codes_file);
    return c;
  }
  c.settings = ledger::ReadSettings(rt);
  ShowWaiting(rt);

  ledger::VatCodeCache codes(codes_file, ledger::kVatCodesChannel);
  // The context keeps a pointer to codes, so the cache has to outlive the scans. All of them share
  // it, and a code met in one scan is not searched again in the next.
  const ledger::ScanContext context{c.settings.deferred_cause,
                                    ledger::CutOffsFor(rt.block.work_date), &codes};
  for (const ledger::ScanParameters& scan : ledger::PlanScans(
           rt.block.work_date, c.settings.regime_code, !c.settings.deferred_cause.empty())) {
    const shared::Result<ScanCounts> counts = ledger::RunScan(rt, scan, context, c.totals);
    if (!counts) {
      // Leaves the loop instead of returning, so that the scan files are closed below. The totals
      // keep what earlier scans added and must not be stored.
      c.abandoned = true;
      break;
    }
    Add(c.counts, *counts);
  }
  ledger::CloseScanFiles(rt);
  if (c.abandoned) {
    shared::CloseFile(rt, codes_file);
    return c;
  }

  // The flat-rate file is opened only for this regime.
  if (c.settings.regime_code == ledger::kRegimeFlatRate)
    ledger::ApplyFlatRate(c.totals, ledger::ReadFlatRate(rt), c.settings.rounding_unit);
  ledger::ApplyProRata(c.totals, c.settings.pro_rata_setting, c.settings.per_activity,
                       c.settings.activity_rates, c.settings.rounding_unit);
  shared::CloseFile(rt, codes_file);
  return c;
}

void RunVatComm(core::Runtime& rt) {
  shared::DrawTitleBar(rt, shared::Program::kVatComm);
  // ProgramExit does not come back. The lines below rely on that: after a given-up append there
  // would be no record number to read.
  if (!Confirmed(rt)) shared::ProgramExit(rt, "");

  const Computation c = ComputeCommunication(rt);
  if (c.abandoned) shared::ProgramExit(rt, "");
  const shared::Result<std::int64_t> record = AppendCommunication(rt, c.totals);
  if (!record) shared::ProgramExit(rt, "");
  // Record 12 hands on "VATCOMM.DBG\!NR12" and leaves the summary "comunicazione n. 12
  // registrata".
  rt.block.next_program_param = ledger::CommunicationHandOverParam(*record);
  rt.block.SetExitSummary("comunicazione n. " + std::to_string(*record) + " registrata");
  shared::ProgramExit(rt, shared::HandsOnTo(shared::Program::kVatComm));
}

// The arguments are ignored; RunProgram supplies the frame around RunVatComm.
int Main(int, char**) { return shared::RunProgram(shared::Program::kVatComm, RunVatComm); }

}  // namespace suite::communication
