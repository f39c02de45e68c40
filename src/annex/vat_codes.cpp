#include "annex/vat_codes.h"

#include <optional>
#include <string>

#include "ledger/archive_names.h"
#include "shared/statements.h"

namespace suite::annex {
namespace {

constexpr std::size_t kSlots = 1 << 16;

std::size_t SlotOf(const std::string& key) {
  return static_cast<std::size_t>(static_cast<unsigned char>(key[0])) << 8 |
         static_cast<unsigned char>(key[1]);
}

}  // namespace

VatCodeTable::VatCodeTable() : slot_(kSlots, -1) {}

const KnownVatCode* VatCodeTable::Find(core::Runtime& rt, std::string_view code) {
  const std::string key = ledger::VatCodeKey(code);
  const std::size_t slot = SlotOf(key);
  if (slot_[slot] >= 0) return known_[static_cast<std::size_t>(slot_[slot])].get();

  const std::optional<std::int64_t> record = shared::FindRecord(rt, ledger::kVatCodesChannel, key);
  if (!record) return nullptr;
  auto known = std::make_unique<KnownVatCode>();
  known->record = *record;
  known->code = ledger::VatCodeRecord::Decode(
      shared::ReadRecord(rt, ledger::kVatCodesChannel, known->record));
  known_.push_back(std::move(known));
  slot_[slot] = static_cast<std::int32_t>(known_.size() - 1);
  return known_.back().get();
}

}  // namespace suite::annex
