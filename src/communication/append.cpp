#include "communication/append.h"

#include <functional>
#include <string_view>

#include "ledger/archive_names.h"
#include "ledger/open_archives.h"
#include "runtime/dos/files.h"
#include "shared/error_trap.h"
#include "shared/statements.h"

namespace suite::communication {
std::int64_t NextRecordNumber(std::int64_t length) {
  const std::int64_t size = ledger::CommunicationRecord::kLength;
  return (length + size - 1) / size + 1;
}

ledger::CommunicationRecord RecordOf(const CommunicationTotals& t, std::string_view work_date) {
  ledger::CommunicationRecord r = ledger::CommunicationRecord::NewForYear(work_date);
  r.SetTotal(ledger::Total::kActiveTotal, t.active_total);
  r.SetTotal(ledger::Total::kActiveNonTaxable, t.active_non_taxable);
  r.SetTotal(ledger::Total::kActiveExempt, t.active_exempt);
  r.SetTotal(ledger::Total::kActiveIntraEu, t.active_intra_eu);
  r.SetTotal(ledger::Total::kPassiveTotal, t.passive_total);
  r.SetTotal(ledger::Total::kPassiveNonTaxable, t.passive_non_taxable);
  r.SetTotal(ledger::Total::kPassiveExempt, t.passive_exempt);
  r.SetTotal(ledger::Total::kPassiveIntraEu, t.passive_intra_eu);
  r.SetTotal(ledger::Total::kGoldSilverTaxable, t.gold_silver_taxable);
  r.SetTotal(ledger::Total::kGoldSilverVat, t.gold_silver_vat);
  r.SetTotal(ledger::Total::kVatDue, t.vat_due);
  r.SetTotal(ledger::Total::kVatDeducted, t.vat_deducted);
  r.SetTotal(ledger::Total::kScrapTaxable, t.scrap_taxable);
  r.SetTotal(ledger::Total::kScrapVat, t.scrap_vat);
  return r;
}

std::optional<std::int64_t> AppendCommunication(core::Runtime& rt,
                                                const CommunicationTotals& totals) {
  const ledger::Archive archive = ledger::Archive::kCommunication;
  const int file = ledger::EntryOf(archive).file_number;
  const ledger::ArchiveInputs in = ledger::InputsFrom(rt.block);
  auto open = [&] {
    rt.files.Close(file);
    ledger::OpenArchive(rt, archive, in);
  };
  if (!shared::Attempt(rt, std::ref(open))) return std::nullopt;

  std::string bytes(ledger::CommunicationRecord::kLength, ' ');
  bool built = false;
  auto build = [&] {
    RecordOf(totals, rt.block.work_date).Encode(bytes);
    built = true;
  };
  if (!shared::Attempt(rt, std::ref(build))) {
    shared::CloseFile(rt, file);
    return std::nullopt;
  }

  const bool locked = shared::Attempt(rt, [&] { rt.files.LockFile(file); });
  // The number is taken once: a write retried after a partial failure goes
  // to the same record, not past the bytes it left.
  std::int64_t record = 0;
  const bool numbered =
      shared::Attempt(rt, [&] { record = NextRecordNumber(rt.files.Length(file)); });
  const bool written = numbered && shared::Attempt(rt, [&] { rt.files.Put(file, record, bytes); });
  if (locked) shared::Attempt(rt, [&] { rt.files.UnlockFile(file); });
  shared::CloseFile(rt, file);
  if (!written) return std::nullopt;
  return record;
}

}  // namespace suite::communication
