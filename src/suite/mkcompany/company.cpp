#include "suite/mkcompany/company.h"

#include <algorithm>
#include <span>

#include "runtime/basic/codec.h"
#include "runtime/basic/text.h"
#include "suite/mkcompany/standard_tables.h"

namespace suite::company {
namespace {

// Offsets of the identity fields both party records share (field numbers of
// the width lists in ledger/parties.h).
constexpr std::size_t kNameAt = 0;        // field 1, 30
constexpr std::size_t kAddressAt = 70;    // field 4, 30
constexpr std::size_t kPostcodeAt = 130;  // field 6, 5
constexpr std::size_t kProvinceAt = 135;  // field 7, 2
constexpr std::size_t kTownAt = 137;      // field 8, 25
constexpr std::size_t kNaturalAt = 189;   // field 11, 1

static_assert(ledger::FieldOffset(ledger::kCustomerStoredWidths, 4) == kAddressAt);
static_assert(ledger::FieldOffset(ledger::kCustomerStoredWidths, 8) == kTownAt);
static_assert(ledger::FieldOffset(ledger::kSupplierStoredWidths, 11) == kNaturalAt);

// A party record of blank texts and zero numbers. The last field of each
// list is the other-year document count, a single like the other counts.
template <std::size_t N, std::size_t S, std::size_t D, std::size_t L>
void BlankParty(std::array<char, L>& stored, const std::array<int, N>& widths,
                const std::array<int, S>& singles, const std::array<int, D>& doubles) {
  stored.fill(' ');
  auto zero = [&](int field) {
    const std::size_t at = ledger::FieldOffset(widths, field);
    std::fill_n(stored.begin() + static_cast<std::ptrdiff_t>(at),
                widths[static_cast<std::size_t>(field - 1)], '\0');
  };
  for (int f : singles) zero(f);
  for (int f : doubles) zero(f);
  zero(static_cast<int>(N));
}

// A new record of that kind of party: blank, then its identity from `d`.
template <class Party, std::size_t N, std::size_t S, std::size_t D>
Party NewParty(const PartyData& d, const std::array<int, N>& widths,
               const std::array<int, S>& singles, const std::array<int, D>& doubles) {
  Party p;
  BlankParty(p.stored, widths, singles, doubles);
  std::span<char> s(p.stored);
  basic::PutText(s, kNameAt, 30, d.name);
  basic::PutText(s, kAddressAt, 30, d.address);
  basic::PutText(s, kPostcodeAt, 5, d.postcode);
  basic::PutText(s, kProvinceAt, 2, d.province);
  basic::PutText(s, kTownAt, 25, d.town);
  basic::PutText(s, kNaturalAt, 1, d.natural_person ? "S" : "N");
  p.party_account = d.account;
  p.fiscal_code = d.fiscal_code;
  p.vat_number = d.vat_number;
  return p;
}

char RegisterKind(std::string_view register_code) {
  return register_code.empty() ? ' ' : basic::UpperCase(register_code.substr(0, 1))[0];
}

}  // namespace

Company BaseCompany(std::string_view company_code, int year) {
  Company c;
  c.company_code = std::string(company_code);
  c.year = year;
  c.vat_codes = StandardVatCodes();
  c.base_accounts = StandardBaseAccounts();
  c.counter_entries = StandardCounterEntries();
  c.currencies = StandardCurrencies();
  c.exchange_settings = StandardExchangeSettings();
  c.price_lists = StandardPriceLists();
  for (const GeneralAccount& a : GeneralAccounts())
    c.chart.push_back(NewAccount(a.account, a.description, a.kind));
  return c;
}

ledger::ArchiveInputs InputsOf(const Company& company) {
  return {std::string(1, company.drive), company.company_code,
          "12-31-" + std::to_string(company.year)};
}

char YearDigitOf(int year) { return static_cast<char>('0' + ((year % 10) + 10) % 10); }

std::string TemplatePath(const Company& company) {
  return std::string(1, company.drive) + ":\\" + company.template_dir + "\\";
}

ledger::VatCodeRecord VatCode(std::string_view code, float rate, float non_deductible_pct,
                              std::string_view description, char special_regime, char annex_kind) {
  ledger::VatCodeRecord r;
  r.vat_code = ledger::VatCodeKey(code);
  r.vat_rate = rate;
  r.non_deductible_pct = non_deductible_pct;
  r.vat_description = std::string(description);
  r.special_regime = special_regime;
  r.annex_kind = annex_kind;
  return r;
}

ledger::CustomerRecord NewCustomer(const PartyData& party) {
  return NewParty<ledger::CustomerRecord>(party, ledger::kCustomerStoredWidths,
                                          ledger::kCustomerSingleFields,
                                          ledger::kCustomerDoubleFields);
}

ledger::SupplierRecord NewSupplier(const PartyData& party) {
  return NewParty<ledger::SupplierRecord>(party, ledger::kSupplierStoredWidths,
                                          ledger::kSupplierSingleFields,
                                          ledger::kSupplierDoubleFields);
}

std::string PartyName(const ledger::CustomerRecord& customer) {
  return basic::GetText(customer.stored, kNameAt, 30);
}

std::string PartyName(const ledger::SupplierRecord& supplier) {
  return basic::GetText(supplier.stored, kNameAt, 30);
}

ledger::AccountRecord NewAccount(std::string_view account, std::string_view description,
                                 char kind) {
  ledger::AccountRecord a;  // the four amounts stay zero bytes: 0.0
  std::span<char> s(a.stored);
  basic::PutText(s, 0, 10, account);
  basic::PutText(s, 10, 30, description);
  basic::PutText(s, 40, 1, std::string_view(&kind, 1));
  return a;
}

ledger::JournalEntry NewJournalEntry() {
  ledger::JournalEntry e;
  e.stored.fill(' ');
  return e;
}

ledger::VatLine NewVatLine(std::string_view vat_code, basic::Amount taxable, basic::Amount vat) {
  ledger::VatLine l;  // bytes 0-3: the journal record, set by the writer
  l.line_vat_code = std::string(vat_code);
  l.line_taxable = taxable;
  l.line_vat = vat;
  return l;
}

ledger::AccountLine NewAccountLine(std::string_view account, std::string_view description,
                                   basic::Amount debit, basic::Amount credit) {
  ledger::AccountLine l;
  std::span<char> s(l.stored);
  std::fill(s.begin() + 4, s.begin() + 44, ' ');
  basic::PutText(s, 14, 30, description);
  basic::AmountToField(debit, s.data() + 44);
  basic::AmountToField(credit, s.data() + 52);
  l.line_account = std::string(account);
  return l;
}

Entry MakeEntry(const EntryFields& given) {
  Entry e;
  e.journal = NewJournalEntry();
  e.journal.entry_date = given.date;
  e.journal.cause_code = given.cause_code;
  e.journal.entry_text = given.text;
  e.journal.entry_sign = given.negative ? '-' : ' ';
  e.journal.register_code = given.register_code;
  e.journal.document_date = given.document_date.empty() ? given.date : given.document_date;
  e.journal.cancel_mark = given.cancelled ? "****" : "";
  basic::PutText(e.journal.stored, 43, 8, given.document_number);

  basic::Amount taxable, vat;
  for (const LineFields& l : given.lines) {
    e.vat_lines.push_back(NewVatLine(l.vat_code, l.taxable, l.vat));
    taxable += l.taxable;
    vat += l.vat;
  }
  if (!given.party_account) return e;

  const char kind = RegisterKind(given.register_code);
  const bool purchase = kind == 'A';
  std::string_view revenue = purchase      ? kPurchasesAccount
                             : kind == 'C' ? kReceiptsAccount
                                           : kSalesAccount;
  std::string_view vat_account = purchase      ? kPurchaseVatAccount
                                 : kind == 'C' ? kReceiptsVatAccount
                                               : kSalesVatAccount;
  // The party's side: debit on the sales side, credit on purchases; a
  // reversing entry the other way round.
  const bool party_debit = purchase == given.negative;
  auto line = [&](std::string_view account, basic::Amount amount, bool debit) {
    e.account_lines.push_back(NewAccountLine(account, given.text, debit ? amount : basic::Amount(),
                                             debit ? basic::Amount() : amount));
  };
  line(*given.party_account, taxable + vat, party_debit);
  for (const LineFields& l : given.lines) line(revenue, l.taxable, !party_debit);
  if (vat != basic::Amount()) line(vat_account, vat, !party_debit);
  return e;
}

}  // namespace suite::company
