// The tables of the demo company: its VAT codes, base accounts,
// counter-entries and general accounts, as a bookkeeper would have set them
// up with the company tables program.
//
// VAT codes cover every annex kind the lists know (0 to 6) and kind 9, and
// every special-regime letter (S, P, C, D, I, T and blank), at the rates of
// the time (20, 10, 4 and 0) with non-deductible shares 0, 50 and 100.
// Descriptions are upper case, as the editor stores them. "EP", exempt
// sales under the pro-rata rule, is the code the sales side posts its
// exempt operations to (random_journal.h), so that the pro-rata pass of a
// final closing has something to measure.
//
// The money tables: the euro, the lira and three other currencies with
// their rates in euro (so the lira value of the euro is the lira factor of
// the currency settings, 1936.27), the exchange settings of the lira and
// the euro, and four price lists in euro and dollars with two empty ones.
//
// Base accounts (records of TCONTIcc.SYS): customers 12010001-12019999,
// suppliers 40010001-40019999, record 26 the deferred-invoice cause "FD".
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/base_accounts.h"
#include "ledger/currency_record.h"
#include "ledger/vat_code.h"

namespace suite::company {

// Accounts the journal of the demo company posts to.
inline constexpr std::string_view kCustomerAccountPrefix = "1201";  // + 4 digits
inline constexpr std::string_view kSupplierAccountPrefix = "4001";  // + 4 digits
inline constexpr std::string_view kCashAccount = "18010001";
inline constexpr std::string_view kPurchaseVatAccount = "46010002";
inline constexpr std::string_view kSalesVatAccount = "46010003";
inline constexpr std::string_view kReceiptsVatAccount = "46010004";
inline constexpr std::string_view kSalesAccount = "60010001";
inline constexpr std::string_view kReceiptsAccount = "60020001";
inline constexpr std::string_view kPurchasesAccount = "70010001";
inline constexpr std::string_view kDeferredInvoiceCause = "FD";

// The VAT codes, in their TABIVA.SYS order.
std::vector<ledger::VatCodeRecord> StandardVatCodes();

// Records 1-60 of the base-account file.
std::vector<std::string> StandardBaseAccounts();

std::vector<ledger::CounterEntryRecord> StandardCounterEntries();

// TABMONEY.SYS in record order; the lines of VAL_BASE.INI and LISTMAGA.INI.
std::vector<ledger::CurrencyRecord> StandardCurrencies();
std::vector<std::string> StandardExchangeSettings();
std::vector<std::string> StandardPriceLists();

// The general accounts of the chart (parties come on top): account code,
// description and kind ("P" balance sheet, "E" profit and loss).
struct GeneralAccount {
  std::string_view account;
  std::string_view description;
  char kind;
};
std::span<const GeneralAccount> GeneralAccounts();

}  // namespace suite::company
