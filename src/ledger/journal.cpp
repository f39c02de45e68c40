#include "ledger/journal.h"

#include <algorithm>
#include <string_view>

#include "ledger/record_fields.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/text.h"

namespace suite::ledger {

JournalEntry JournalEntry::Decode(std::span<const char> record) {
  fields::CheckLength(record, kLength, "journal");
  JournalEntry e;
  std::copy(record.begin(), record.end(), e.stored.begin());
  e.entry_date = basic::GetText(record, kEntryDateAt, 8);
  e.cause_code = basic::GetText(record, kCauseCodeAt, 2);
  e.entry_text = basic::GetText(record, kEntryTextAt, 30);
  e.entry_sign = record[kEntrySignAt];
  e.register_code = basic::GetText(record, kRegisterCodeAt, 2);
  e.document_date = basic::GetText(record, kDocumentDateAt, 8);
  e.cancel_mark = basic::GetText(record, kCancelMarkAt, 4);
  return e;
}

void JournalEntry::Encode(std::span<char> record) const {
  fields::CheckLength(record, kLength, "journal");
  std::copy(stored.begin(), stored.end(), record.begin());
  basic::PutText(record, kEntryDateAt, 8, entry_date);
  basic::PutText(record, kCauseCodeAt, 2, cause_code);
  basic::PutText(record, kEntryTextAt, 30, entry_text);
  basic::PutText(record, kEntrySignAt, 1, std::string_view(&entry_sign, 1));
  basic::PutText(record, kRegisterCodeAt, 2, register_code);
  basic::PutText(record, kDocumentDateAt, 8, document_date);
  basic::PutText(record, kCancelMarkAt, 4, cancel_mark);
}

bool JournalEntry::CountsNegative() const { return entry_sign == '-'; }

char JournalEntry::RegisterType() const {
  if (register_code.empty()) return ' ';
  return basic::UpperCase(register_code.substr(0, 1))[0];
}

bool JournalEntry::IsCancelled() const { return cancel_mark == "****"; }

char RegisterDigit(std::string_view register_code) {
  return register_code.size() >= 2 ? register_code[1] : ' ';
}

int ActivityOf(std::string_view register_code) {
  const char digit = RegisterDigit(register_code);
  return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

}  // namespace suite::ledger
