#include "communication/append.h"

#include <string_view>

#include "communication/vatcomm_archives.h"
#include "runtime/dos/files.h"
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

shared::Result<std::int64_t> AppendCommunication(core::Runtime& rt,
                                                 const CommunicationTotals& totals) {
  const int file = FileOf(ledger::Archive::kCommunication);
  if (!OpenCommunications(rt)) return shared::kGivenUp;

  const shared::Result<std::string> bytes = shared::RunStatement(rt, [&] {
    std::string record(ledger::CommunicationRecord::kLength, ' ');
    RecordOf(totals, rt.block.work_date).Encode(record);
    return record;
  });
  if (!bytes) {
    shared::CloseFile(rt, file);
    return shared::kGivenUp;
  }

  const bool locked = !shared::RunStatement(rt, [&] { rt.files.LockFile(file); }).given_up();
  // The number is taken once: a write retried after a partial failure goes
  // to the same record, not past the bytes it left.
  const shared::Result<std::int64_t> length = shared::LengthOf(rt, file);
  shared::Result<std::int64_t> written = shared::kGivenUp;
  if (length) {
    const std::int64_t number = NextRecordNumber(*length);
    if (shared::RunStatement(rt, [&] { rt.files.Put(file, number, *bytes); })) written = number;
  }
  // An unlock given up is let go by the close.
  if (locked) static_cast<void>(shared::RunStatement(rt, [&] { rt.files.UnlockFile(file); }));
  shared::CloseFile(rt, file);
  return written;
}

}  // namespace suite::communication
