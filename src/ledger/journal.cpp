#include "ledger/journal.h"

#include <algorithm>
#include <string_view>

#include "ledger/record_fields.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/text.h"

namespace suite::ledger {
namespace {

// The readings of JournalEntry and JournalView, one rule each.
bool SignCountsNegative(char sign) { return sign == '-'; }

char RegisterTypeOf(std::string_view register_code) {
  return register_code.empty() ? ' ' : basic::UpperCaseByte(register_code[0]);
}

bool IsCancelMark(std::string_view cancel_mark) { return cancel_mark == "****"; }

}  // namespace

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

bool JournalEntry::CountsNegative() const { return SignCountsNegative(entry_sign); }

char JournalEntry::RegisterType() const { return RegisterTypeOf(register_code); }

bool JournalEntry::IsCancelled() const { return IsCancelMark(cancel_mark); }

JournalView::JournalView(std::span<const char> record) : record_(record.data(), record.size()) {
  fields::CheckLength(record, JournalEntry::kLength, "journal");
}

bool JournalView::CountsNegative() const {
  return SignCountsNegative(record_[JournalEntry::kEntrySignAt]);
}

char JournalView::RegisterType() const { return RegisterTypeOf(register_code()); }

bool JournalView::IsCancelled() const {
  return IsCancelMark(Field(JournalEntry::kCancelMarkAt, 4));
}

char RegisterDigit(std::string_view register_code) {
  return register_code.size() >= 2 ? register_code[1] : ' ';
}

int ActivityOf(std::string_view register_code) {
  const char digit = RegisterDigit(register_code);
  return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

}  // namespace suite::ledger
