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

const VatCodeFacts& VatCodeCache::Keep(std::uint16_t& slot, const std::string& bytes) {
  const VatCodeRecord record = VatCodeRecord::Decode(bytes);
  // Keys are upper case, so fewer than 65 534 codes can ever be kept and
  // their places fit a slot.
  slot = static_cast<std::uint16_t>(kFound + found_.size());
  return found_.emplace_back(
      VatCodeFacts{record.annex_kind, record.special_regime, record.non_deductible_pct});
}

std::optional<VatCodeFacts> VatCodeCache::Find(core::Runtime& rt, std::string_view code) {
  std::uint16_t& slot = SlotOf(code);
  if (slot >= kFound) return found_[slot - kFound];
  if (slot == kMissing) return std::nullopt;

  // The search and the read are one statement: a read that waited in the
  // box searches again, for the record number found before the wait may
  // be another code's by then.
  const std::string key = VatCodeKey(code);
  const shared::Result<std::optional<std::string>> bytes =
      shared::RunStatement(rt, [&]() -> std::optional<std::string> {
        const std::optional<std::int64_t> record = Search(rt, key);
        if (!record) return std::nullopt;
        return rt.files.Get(file_, *record);
      });
  if (!bytes) return std::nullopt;
  if (!*bytes) {
    slot = kMissing;
    return std::nullopt;
  }
  return Keep(slot, **bytes);
}

const VatCodeFacts& VatCodeCache::Require(core::Runtime& rt, std::string_view code) {
  std::uint16_t& slot = SlotOf(code);
  if (slot >= kFound) return found_[slot - kFound];

  const std::string key = VatCodeKey(code);
  const std::optional<std::int64_t> record = Search(rt, key);
  if (!record) Raise(kTableCodeMissing, "VAT code " + key);
  return Keep(slot, rt.files.Get(file_, *record));
}

}  // namespace suite::ledger
