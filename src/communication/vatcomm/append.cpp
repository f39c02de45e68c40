/*
 * Appends one record of totals to the communication archive and makes the parameter text that
 * hands its number on. The record is encoded before the lock is taken, so a failure there leaves
 * the archive untouched. The length is then measured and the record written under the same lock,
 * which keeps the number and the write together. An empty result means that no record number can
 * be handed on.
 */
#include "communication/vatcomm/append.h"

#include <functional>
#include <string_view>

#include "annex/archive_names.h"
#include "annex/open_archives.h"
#include "communication/vatcomm/file_steps.h"
#include "runtime/basic/numbers.h"
#include "runtime/dos/files.h"
#include "shared/error_trap.h"

namespace suite::communication::vatcomm {
namespace {

constexpr std::string_view kHandOverPrefix = "VATCOMM.DBG\\!NR";

}  // namespace

std::int64_t NextRecordNumber(std::int64_t length) {
  const std::int64_t size = CommunicationRecord::kLength;
  // Rounds up to whole records, so an incomplete tail counts as a used one: with 200-byte records,
  // length 0 gives 1, 200 gives 2 and 250 gives 3.
  return (length + size - 1) / size + 1;
}

CommunicationRecord RecordOf(const CommunicationTotals& t, std::string_view work_date) {
  // Fields that hold no total keep what NewForYear put in them.
  CommunicationRecord r = CommunicationRecord::NewForYear(work_date);
  r.SetTotal(Total::kActiveTotal, t.active_total);
  r.SetTotal(Total::kActiveNonTaxable, t.active_non_taxable);
  r.SetTotal(Total::kActiveExempt, t.active_exempt);
  r.SetTotal(Total::kActiveIntraEu, t.active_intra_eu);
  r.SetTotal(Total::kPassiveTotal, t.passive_total);
  r.SetTotal(Total::kPassiveNonTaxable, t.passive_non_taxable);
  r.SetTotal(Total::kPassiveExempt, t.passive_exempt);
  r.SetTotal(Total::kPassiveIntraEu, t.passive_intra_eu);
  r.SetTotal(Total::kGoldSilverTaxable, t.gold_silver_taxable);
  r.SetTotal(Total::kGoldSilverVat, t.gold_silver_vat);
  r.SetTotal(Total::kVatDue, t.vat_due);
  r.SetTotal(Total::kVatDeducted, t.vat_deducted);
  r.SetTotal(Total::kScrapTaxable, t.scrap_taxable);
  r.SetTotal(Total::kScrapVat, t.scrap_vat);
  return r;
}

std::optional<std::int64_t> AppendCommunication(core::Runtime& rt,
                                                const CommunicationTotals& totals) {
  const annex::Archive archive = annex::Archive::kCommunication;
  const int file = annex::OpeningOf(archive).file_number;
  const annex::ArchiveInputs in = annex::InputsFrom(rt.block);
  auto open = [&] {
    rt.files.Close(file);
    annex::OpenArchive(rt, archive, in);
  };
  if (!shared::Attempt(rt, std::ref(open))) return std::nullopt;

  std::string bytes(CommunicationRecord::kLength, ' ');
  bool built = false;
  auto build = [&] {
    RecordOf(totals, rt.block.work_date).Encode(bytes);
    built = true;
  };
  if (!shared::Attempt(rt, std::ref(build))) {
    CloseFile(rt, file);
    return std::nullopt;
  }

  const bool locked = shared::Attempt(rt, [&] { rt.files.LockFile(file); });
  // The number is taken once: a write retried after a partial failure goes
  // to the same record, not past the bytes it left.
  std::int64_t record = 0;
  const bool numbered =
      shared::Attempt(rt, [&] { record = NextRecordNumber(rt.files.Length(file)); });
  // Without a number `record` is still 0, which is no valid position, so the write is skipped.
  const bool written = numbered && shared::Attempt(rt, [&] { rt.files.Put(file, record, bytes); });
  // Only a lock that was taken is released, and a failed release does not undo the result of the
  // write.
  if (locked) shared::Attempt(rt, [&] { rt.files.UnlockFile(file); });
  CloseFile(rt, file);
  if (!written) return std::nullopt;
  return record;
}

std::string HandOverParam(std::int64_t record) {
  return std::string(kHandOverPrefix) + basic::SingleText(static_cast<float>(record));
}

}  // namespace suite::communication::vatcomm
