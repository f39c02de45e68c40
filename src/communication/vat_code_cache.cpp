/*
 * Answers questions about a VAT code from a table with one slot for each pair of key bytes. Only a
 * slot still unknown leads to an index search and a record read, whose outcome then fills it. The
 * 65,536 slots are allocated once, so finding one needs no hashing or comparing.
 */
#include "communication/vat_code_cache.h"

#include <cmath>
#include <string>

#include "ledger/vat_code.h"
#include "runtime/index/command_text.h"
#include "runtime/index/status.h"
#include "shared/statements.h"

namespace suite::communication {

VatCodeCache::VatCodeCache(int file, int channel)
    : file_(file), channel_(channel), slots_(std::size_t{1} << 16) {}

std::optional<VatCodeFacts> VatCodeCache::Find(core::Runtime& rt, std::string_view code) {
  const std::string key = ledger::VatCodeKey(code);
  // The key "A1" (65 and 49) gives 65 x 256 + 49 = 16689. The casts to unsigned keep bytes above
  // 127 from turning negative and pointing outside the table.
  const std::size_t at = static_cast<std::size_t>(static_cast<unsigned char>(key[0])) << 8 |
                         static_cast<unsigned char>(key[1]);
  Slot& slot = slots_[at];
  if (slot.state == State::kFound) return slot.facts;
  if (slot.state == State::kMissing) return std::nullopt;

  ++searches_;
  float number = 0.0f;
  if (core::DbCommand(rt, index::Search(1, channel_, key), number) !=
      index::ToInt(index::Status::kDone)) {
    slot.state = State::kMissing;
    return std::nullopt;
  }
  // The index hands the record number back as a float, rounded here to the whole number the read
  // needs.
  const std::optional<std::string> bytes =
      shared::GetRecord(rt, file_, static_cast<std::int64_t>(std::lround(number)));
  if (!bytes) return std::nullopt;
  const ledger::VatCodeRecord record = ledger::VatCodeRecord::Decode(*bytes);
  slot.facts = VatCodeFacts{record.annex_kind, record.special_regime, record.non_deductible_pct};
  slot.state = State::kFound;
  return slot.facts;
}

}  // namespace suite::communication
