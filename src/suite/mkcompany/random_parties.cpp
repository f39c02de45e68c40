/*
 * Draws customer and supplier records from the random generator handed in. For each party a
 * weighted draw picks a builder, which fills a PartyData with name, codes and address; the account
 * number is added afterwards and the whole turned into a ledger record. The builders share nothing
 * but the generator, and each draw moves it on, so adding, dropping or reordering draws changes
 * the parties that follow.
 */
#include "suite/mkcompany/random_parties.h"

#include <cstdio>

#include "suite/mkcompany/check_codes.h"
#include "suite/mkcompany/italian_names.h"
#include "suite/mkcompany/standard_tables.h"

namespace suite::company {
namespace {

// Pads n to four digits behind the prefix: 7 under "1201" gives "12010007". The remainder keeps
// the text within the buffer, and the cap of 9998 parties keeps numbers from wrapping and
// repeating.
std::string Account(std::string_view prefix, int n) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04d", n % 10000);
  return std::string(prefix) + digits;
}

template <class T>
std::string Pick(Prng& rng, std::span<const T> items) {
  return std::string(items[rng.Below(items.size())]);
}

// Address, postcode, province and town; a person's town of birth is often
// the one where they live.
void Place(Prng& rng, PartyData& d, const Town& town) {
  d.address = Pick(rng, Streets()) + " " + std::to_string(rng.Between(1, 180));
  d.postcode = std::string(town.postcode);
  d.province = std::string(town.province);
  d.town = std::string(town.name);
}

const Town& AnyTown(Prng& rng) { return Towns()[rng.Below(Towns().size())]; }

PartyData Consumer(Prng& rng) {
  PartyData d;
  const Town& town = AnyTown(rng);
  const Person p = RandomPerson(rng);
  d.name = p.surname + " " + p.first_name;
  d.fiscal_code = p.fiscal_code;
  d.natural_person = true;
  Place(rng, d, town);
  return d;
}

PartyData SoleTrader(Prng& rng) {
  PartyData d = Consumer(rng);
  d.name = Pick(rng, Trades()) + " DI " + d.name;
  d.vat_number = RandomVatNumber(rng);
  return d;
}

PartyData Firm(Prng& rng) {
  PartyData d;
  d.name = Pick(rng, Trades()) + " " + Pick(rng, Surnames()) + " " + Pick(rng, CompanyForms());
  d.vat_number = RandomVatNumber(rng);
  d.fiscal_code = d.vat_number;
  Place(rng, d, AnyTown(rng));
  return d;
}

PartyData Body(Prng& rng) {
  PartyData d;
  // One draw serves both the name and the address, so the association bears the name of the town
  // it sits in.
  const Town& town = AnyTown(rng);
  d.name = Pick(rng, Associations()) + " " + std::string(town.name);
  d.fiscal_code = RandomVatNumber(rng, '9');
  Place(rng, d, town);
  return d;
}

}  // namespace

std::string RandomVatNumber(Prng& rng, char first) {
  std::string n(1, first);
  for (int i = 0; i < 6; ++i) n += static_cast<char>('0' + rng.Below(10));
  // Six zeros drawn after a leading 0 would leave a number of zeros only, so the last becomes 1:
  // "0000001". This has to come before the check digit, which is computed over all that n holds by
  // then.
  if (first == '0' && n == "0000000") n[6] = '1';
  n += Pick(rng, TaxOffices());
  n += VatNumberCheck(n);
  return n;
}

Person RandomPerson(Prng& rng) {
  Person p;
  const bool female = rng.Percent(45);
  p.surname = Pick(rng, Surnames());
  p.first_name = female ? Pick(rng, FemaleNames()) : Pick(rng, MaleNames());
  BirthData birth;
  birth.year = static_cast<int>(rng.Between(1930, 1985));
  birth.month = static_cast<int>(rng.Between(1, 12));
  // Stopping at 28 gives a day that exists in every month, February included.
  birth.day = static_cast<int>(rng.Between(1, 28));
  birth.female = female;
  birth.town_code = AnyTown(rng).cadastral;
  p.fiscal_code = FiscalCode(p.surname, p.first_name, birth);
  return p;
}

std::vector<ledger::CustomerRecord> RandomCustomers(Prng& rng, int count) {
  std::vector<ledger::CustomerRecord> out;
  for (int i = 1; i <= count && i <= kMaxPartiesPerKind; ++i) {
    // The weights add up to 100, so they read as percentages, and their order matches the kinds
    // tested below: 0 consumer, 1 sole trader, 2 body, 3 firm.
    const std::size_t kind = rng.Weighted({52, 8, 5, 35});
    PartyData d = kind == 0   ? Consumer(rng)
                  : kind == 1 ? SoleTrader(rng)
                  : kind == 2 ? Body(rng)
                              : Firm(rng);
    d.account = Account(kCustomerAccountPrefix, i);
    out.push_back(NewCustomer(d));
  }
  return out;
}

std::vector<ledger::SupplierRecord> RandomSuppliers(Prng& rng, int count) {
  std::vector<ledger::SupplierRecord> out;
  for (int i = 1; i <= count && i <= kMaxPartiesPerKind; ++i) {
    const std::size_t kind = rng.Weighted({88, 7, 5});
    PartyData d = kind == 0 ? Firm(rng) : kind == 1 ? SoleTrader(rng) : Consumer(rng);
    d.account = Account(kSupplierAccountPrefix, i);
    out.push_back(NewSupplier(d));
  }
  return out;
}

ledger::AccountRecord ChartAccountOf(const ledger::CustomerRecord& c) {
  return NewAccount(c.party_account, PartyName(c), 'C');
}

ledger::AccountRecord ChartAccountOf(const ledger::SupplierRecord& s) {
  return NewAccount(s.party_account, PartyName(s), 'F');
}

}  // namespace suite::company
