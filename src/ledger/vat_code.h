// The VAT code record of TABIVA.SYS (40 bytes, no company code in the name).
//
// Record n is row n of the table as last saved; n is also the record of the
// code's totals in the four VAT progressive files. The index TABIVA is keyed
// by the stored 2-byte VatCode; readers open it on channel 2 and look codes
// up in upper case (VatCodeKey).
//
// | offset | width | field            | encoding                              |
// |--------|-------|------------------|---------------------------------------|
// | 0      | 2     | VatCode          | text, upper case, "A " for code a     |
// | 2      | 4     | VatRate          | single, percent (20 = 20 %)           |
// | 6      | 4     | NonDeductiblePct | single, percent of the VAT, 0 to 100  |
// | 10     | 28    | VatDescription   | text                                  |
// | 38     | 1     | SpecialRegime    | one letter or blank (below)           |
// | 39     | 1     | AnnexKind        | one digit character (below)           |
//
// SpecialRegime: S ventilation of retail takings, P pro-rata, C decalage,
// D deferred chargeability, I intra-EU VAT, T transport (article 74), blank
// none. AnnexKind: 0 excluded from the lists, 1 taxable, 2 exempt, 3 non-
// taxable, 4 intra-EU goods, 5 gold and silver, 6 scrap; the editor lets
// any digit through, and the readers say what they do with the others.
//
// Every field is named, so nothing is kept beside them: the floats go back
// bit for bit.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace suite::ledger {

inline constexpr char kRegimeNone = ' ';
inline constexpr char kRegimeVentilation = 'S';
inline constexpr char kRegimeProRata = 'P';
inline constexpr char kRegimeDecalage = 'C';
inline constexpr char kRegimeDeferred = 'D';
inline constexpr char kRegimeIntraEu = 'I';
inline constexpr char kRegimeTransport = 'T';

inline constexpr char kAnnexExcluded = '0';
inline constexpr char kAnnexTaxable = '1';
inline constexpr char kAnnexExempt = '2';
inline constexpr char kAnnexNonTaxable = '3';
inline constexpr char kAnnexIntraEuGoods = '4';
inline constexpr char kAnnexGoldSilver = '5';
inline constexpr char kAnnexScrap = '6';

inline constexpr int kVatCodeKeyLength = 2;

struct VatCodeRecord {
  static constexpr int kLength = 40;

  std::string vat_code;  // 2
  float vat_rate = 0.0f;
  float non_deductible_pct = 0.0f;
  std::string vat_description;  // 28
  char special_regime = ' ';
  char annex_kind = ' ';

  static VatCodeRecord Decode(std::span<const char> record);
  void Encode(std::span<char> record) const;
};

// A code as the index holds it: upper case, blank-padded or cut to 2.
std::string VatCodeKey(std::string_view code);

// The two percentages of a code, by the headings of the table's editor.
enum class VatCodeNumber {
  kRate,           // "% IVA"
  kNonDeductible,  // "Ind"
};

// A percentage that is no number (a NaN or an infinity: a damaged record,
// for the editor stores neither) is Overflow (6), carrying the record as
// the error box names it under the message: "Tabella Iva Cod. 20 Rec. 3
// % IVA". `record` is the code's record number in TABIVA.SYS. A piece of
// the reader's statement (it raises), so Enter in the box reads the record
// again.
void RequireNumber(const VatCodeRecord& code, std::int64_t record, VatCodeNumber which);
// Both of them, the rate first.
void RequireNumbers(const VatCodeRecord& code, std::int64_t record);

}  // namespace suite::ledger
