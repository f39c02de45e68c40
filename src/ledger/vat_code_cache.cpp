#include "ledger/vat_code_cache.h"

#include <string>

#include "ledger/vat_code.h"
#include "runtime/basic/text.h"
#include "runtime/error.h"
#include "shared/statements.h"

namespace suite::ledger {

VatCodeCache::VatCodeCache(int file, int channel)
    : file_(file), channel_(channel), slots_(std::size_t{1} << 16) {}

std::uint16_t& VatCodeCache::SlotOf(std::string_view code) {
  const auto byte = [&](std::size_t i) -> std::size_t {
    return static_cast<unsigned char>(i < code.size() ? basic::UpperCaseByte(code[i]) : ' ');
  };
  return slots_[byte(0) << 8 | byte(1)];
}

std::optional<std::int64_t> VatCodeCache::Search(core::Runtime& rt, std::string_view key) {
  ++searches_;
  return shared::FindRecord(rt, channel_, key);
}

VatCodeFacts VatCodeCache::FactsOf(const std::string& bytes, std::int64_t record) {
  const VatCodeRecord code = VatCodeRecord::Decode(bytes);
  RequireNumber(code, record, VatCodeNumber::kNonDeductible);
  return VatCodeFacts{code.annex_kind, code.special_regime, code.non_deductible_pct};
}

const VatCodeFacts& VatCodeCache::Keep(std::uint16_t& slot, const VatCodeFacts& facts) {
  // Keys are upper case, so fewer than 65 534 codes can ever be kept and
  // their places fit a slot.
  slot = static_cast<std::uint16_t>(kFound + found_.size());
  return found_.emplace_back(facts);
}

std::optional<VatCodeFacts> VatCodeCache::Find(core::Runtime& rt, std::string_view code) {
  std::uint16_t& slot = SlotOf(code);
  if (slot >= kFound) return found_[slot - kFound];
  if (slot == kMissing) return std::nullopt;

  // The search and the read are one statement: a read that waited in the
  // box searches again, for the record number found before the wait may
  // be another code's by then.
  const std::string key = VatCodeKey(code);
  const shared::Result<std::optional<VatCodeFacts>> facts =
      shared::RunStatement(rt, [&]() -> std::optional<VatCodeFacts> {
        const std::optional<std::int64_t> record = Search(rt, key);
        if (!record) return std::nullopt;
        return FactsOf(rt.files.Get(file_, *record), *record);
      });
  if (!facts) return std::nullopt;
  if (!*facts) {
    slot = kMissing;
    return std::nullopt;
  }
  return Keep(slot, **facts);
}

const VatCodeFacts& VatCodeCache::Require(core::Runtime& rt, std::string_view code) {
  std::uint16_t& slot = SlotOf(code);
  if (slot >= kFound) return found_[slot - kFound];

  const std::string key = VatCodeKey(code);
  const std::optional<std::int64_t> record = Search(rt, key);
  if (!record) Raise(kTableCodeMissing, "VAT code " + key);
  return Keep(slot, FactsOf(rt.files.Get(file_, *record), *record));
}

}  // namespace suite::ledger
