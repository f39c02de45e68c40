// The demo company's customers and suppliers, drawn from a seed.
//
// Customers: about half final consumers (a 16-character fiscal code, no VAT
// number), some sole traders (fiscal code and VAT number), a few bodies
// with only a numeric fiscal code (associations, parishes), the rest
// companies whose fiscal code is their VAT number. Suppliers are mostly
// companies, a few sole traders and occasional workers without a VAT
// number. Every fiscal code and VAT number carries its right check
// character. Accounts are numbered from 1 in the ranges of the base
// accounts (customers 1201nnnn, suppliers 4001nnnn), at most 9998 each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ledger/parties.h"
#include "suite/mkcompany/company.h"
#include "suite/mkcompany/prng.h"

namespace suite::company {

inline constexpr int kMaxPartiesPerKind = 9998;

// A valid VAT number (and company fiscal code): 7 digits, a tax office, the
// check digit; `first` is its first digit ('9' for a body without VAT).
std::string RandomVatNumber(Prng& rng, char first = '0');

// A natural person: name "SURNAME FIRSTNAME" and the fiscal code.
struct Person {
  std::string surname, first_name, fiscal_code;
};
Person RandomPerson(Prng& rng);

std::vector<ledger::CustomerRecord> RandomCustomers(Prng& rng, int count);
std::vector<ledger::SupplierRecord> RandomSuppliers(Prng& rng, int count);

// The party's own account of the chart, kind "C" or "F".
ledger::AccountRecord ChartAccountOf(const ledger::CustomerRecord& c);
ledger::AccountRecord ChartAccountOf(const ledger::SupplierRecord& s);

}  // namespace suite::company
