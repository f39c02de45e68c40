#include "annex/parties_pass.h"

#include "ledger/archive_names.h"
#include "ledger/parties.h"
#include "shared/statements.h"

namespace suite::annex {
namespace {

int AnnexChannel(PartySide side) {
  return side == PartySide::kCustomers ? ledger::kCustomerAnnexChannel
                                       : ledger::kSupplierAnnexChannel;
}

}  // namespace

int PartyFileNumber(PartySide side) {
  return side == PartySide::kCustomers ? ledger::kCustomersChannel : ledger::kSuppliersChannel;
}

std::optional<std::int64_t> PartyFinder::Find(core::Runtime& rt, PartySide side,
                                              const std::string& account, bool fresh) {
  auto& found = found_[side == PartySide::kCustomers ? 0 : 1];
  if (!fresh) {
    if (auto it = found.find(account); it != found.end()) return it->second;
  }
  const std::optional<std::int64_t> record = shared::FindRecord(rt, AnnexChannel(side), account);
  found[account] = record;
  return record;
}

bool PartyFinder::IsFinalConsumer(core::Runtime& rt, std::int64_t customer_record) {
  const auto at = static_cast<std::size_t>(customer_record);
  if (at < consumer_.size() && consumer_[at] >= 0) return consumer_[at] == 1;
  const bool consumer = ledger::CustomerRecord::Decode(
                            shared::ReadRecord(rt, ledger::kCustomersChannel, customer_record))
                            .IsFinalConsumer();
  if (at >= consumer_.size()) consumer_.resize(at + 1, -1);
  consumer_[at] = consumer ? 1 : 0;
  return consumer;
}

}  // namespace suite::annex
