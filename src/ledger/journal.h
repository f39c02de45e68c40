// JournalEntry: one registration of the year's journal (MOV + year digit +
// company code + ".DAT", 70-byte records, index on channel 1 whose key
// begins with the registration date as YYMMDD).
//
// The journal is written by the bookkeeping programs; the VAT programs only
// read it. The fields they do not read stay in `stored` and come back
// unchanged from Encode (record_fields.h).
//
// | offset | width | field         | encoding                                  |
// |--------|-------|---------------|-------------------------------------------|
// | 0      | 8     | EntryDate     | date "DD/MM/YY", registration date        |
// | 8      | 2     | CauseCode     | text, transaction cause                   |
// | 10     | 30    | EntryText     | text                                      |
// | 40     | 1     | EntrySign     | text, "-": the lines count negative       |
// | 41     | 2     | RegisterCode  | text, register type letter + digit        |
// | 43     | 8     | (not read)    | text                                      |
// | 51     | 8     | DocumentDate  | date "DD/MM/YY", date of the document     |
// | 59     | 2     | (not read)    | text                                      |
// | 61     | 2     | (not read)    | text                                      |
// | 63     | 2     | (not read)    | text                                      |
// | 65     | 4     | CancelMark    | text, "****": cancelled entry             |
// | 69     | 1     | (spare)       |                                           |
//
// Register type letters (first character of RegisterCode, compared in upper
// case): "A" purchases, "V" sales, "C" receipts, "D" a further sales-side
// type. The second character is the register number, a digit.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace suite::ledger {

inline constexpr char kPurchasesRegister = 'A';
inline constexpr char kSalesRegister = 'V';
inline constexpr char kReceiptsRegister = 'C';
inline constexpr char kOtherSalesRegister = 'D';

struct JournalEntry {
  static constexpr int kLength = 70;

  static constexpr std::size_t kEntryDateAt = 0;
  static constexpr std::size_t kCauseCodeAt = 8;
  static constexpr std::size_t kEntryTextAt = 10;
  static constexpr std::size_t kEntrySignAt = 40;
  static constexpr std::size_t kRegisterCodeAt = 41;
  static constexpr std::size_t kDocumentDateAt = 51;
  static constexpr std::size_t kCancelMarkAt = 65;

  std::string entry_date;  // 8
  std::string cause_code;  // 2
  std::string entry_text;  // 30
  char entry_sign = ' ';
  std::string register_code;           // 2
  std::string document_date;           // 8
  std::string cancel_mark;             // 4
  std::array<char, kLength> stored{};  // the record as decoded

  static JournalEntry Decode(std::span<const char> record);
  void Encode(std::span<char> record) const;

  // EntrySign is "-".
  bool CountsNegative() const;
  // The register type letter in upper case; a blank when RegisterCode is
  // empty.
  char RegisterType() const;
  // CancelMark is "****".
  bool IsCancelled() const;
};

// A journal record read where it lies, for a pass that decides by a few
// fields of every entry of the year: the fields and readings of
// JournalEntry, without a copy of the record or a text of its own (decoding
// every entry whole cost VATCLOSE's pass a fifth of its time). Valid while
// the bytes it was made of are.
class JournalView {
 public:
  // Raises as JournalEntry::Decode does for a record of another length.
  explicit JournalView(std::span<const char> record);

  std::string_view entry_date() const { return Field(JournalEntry::kEntryDateAt, 8); }
  std::string_view register_code() const { return Field(JournalEntry::kRegisterCodeAt, 2); }
  std::string_view document_date() const { return Field(JournalEntry::kDocumentDateAt, 8); }
  // As JournalEntry's.
  bool CountsNegative() const;
  char RegisterType() const;
  bool IsCancelled() const;

 private:
  std::string_view Field(std::size_t at, std::size_t width) const {
    return record_.substr(at, width);
  }

  std::string_view record_;
};

// The register digit: the second character of RegisterCode (blank when
// there is none).
char RegisterDigit(std::string_view register_code);

// The register digit as the activity: "V3" -> 3, "V" or "VX" -> 0.
int ActivityOf(std::string_view register_code);

}  // namespace suite::ledger
