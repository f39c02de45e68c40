#include "suite/mkcompany/random_journal.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string_view>
#include <utility>

#include "runtime/basic/date.h"
#include "runtime/basic/text.h"
#include "suite/mkcompany/standard_tables.h"

namespace suite::company {
namespace {

namespace chrono = std::chrono;

struct Weighted {
  std::string_view code;
  int weight;
};

// VAT codes by register type, in proportion to how often they turn up.
constexpr Weighted kSalesCodes[] = {{"20", 50}, {"10", 14}, {"4 ", 8}, {"E1", 5}, {"N8", 5},
                                    {"X1", 3},  {"C4", 4},  {"D2", 3}, {"T2", 3}, {"F9", 2}};
constexpr Weighted kReceiptCodes[] = {{"20", 50}, {"10", 25}, {"4 ", 15}, {"VS", 10}};
constexpr Weighted kPurchaseCodes[] = {{"20", 40}, {"10", 10}, {"4 ", 5}, {"E1", 4}, {"N8", 4},
                                       {"X1", 3},  {"A4", 5},  {"OR", 2}, {"RT", 2}, {"P2", 4},
                                       {"DC", 2},  {"I5", 5},  {"IN", 5}, {"R1", 2}, {"D2", 2},
                                       {"T2", 3},  {"F9", 2}};

constexpr std::string_view kExemptCode = "E1";
constexpr std::string_view kProRataExemptCode = "EP";

struct Code {
  std::string code;
  std::int64_t rate_bp;  // rate in hundredths of a percent
  int weight;
};

std::vector<Code> CodesFor(std::span<const Weighted> wanted,
                           const std::vector<ledger::VatCodeRecord>& table) {
  std::vector<Code> out;
  for (const Weighted& w : wanted)
    for (const ledger::VatCodeRecord& r : table)
      if (w.weight > 0 && r.vat_code == w.code)
        out.push_back(
            {r.vat_code, std::llround(static_cast<double>(r.vat_rate) * 100.0), w.weight});
  if (out.empty())  // another table than the standard one: any code will do
    for (const ledger::VatCodeRecord& r : table)
      out.push_back({r.vat_code, std::llround(static_cast<double>(r.vat_rate) * 100.0), 1});
  return out;
}

struct CodeSet {
  std::vector<Code> codes;
  std::vector<int> weights;

  explicit CodeSet(std::vector<Code> c) : codes(std::move(c)) {
    for (const Code& code : codes) weights.push_back(code.weight);
  }
  const Code& Pick(Prng& rng) const { return codes[rng.Weighted(weights)]; }
};

chrono::sys_days DayOf(int y, int m, int d) {
  return chrono::sys_days(chrono::year(y) / chrono::month(static_cast<unsigned>(m)) /
                          chrono::day(static_cast<unsigned>(d)));
}

std::string Text(chrono::sys_days day) {
  const chrono::year_month_day ymd(day);
  return basic::DateText({static_cast<int>(ymd.year()),
                          static_cast<int>(static_cast<unsigned>(ymd.month())),
                          static_cast<int>(static_cast<unsigned>(ymd.day()))});
}

// The national holidays that fall on a fixed day (month * 100 + day).
constexpr int kHolidays[] = {101, 106, 425, 501, 815, 1101, 1208, 1225, 1226};

bool IsHoliday(chrono::sys_days day) {
  const chrono::year_month_day ymd(day);
  const int md =
      static_cast<int>(static_cast<unsigned>(ymd.month()) * 100 + static_cast<unsigned>(ymd.day()));
  for (int h : kHolidays)
    if (h == md) return true;
  return chrono::weekday(day) == chrono::Sunday;
}

std::vector<chrono::sys_days> WorkingDays(const JournalPeriod& p) {
  std::vector<chrono::sys_days> days;
  const chrono::sys_days first = DayOf(p.year, p.first_month, 1);
  const chrono::sys_days end =
      p.last_month == 12 ? DayOf(p.year + 1, 1, 1) : DayOf(p.year, p.last_month + 1, 1);
  for (chrono::sys_days d = first; d < end; d += chrono::days(1))
    if (!IsHoliday(d)) days.push_back(d);
  return days;
}

// Taxable amounts in cents, from tens of euros to tens of thousands.
std::int64_t RandomCents(Prng& rng, bool takings) {
  const std::size_t decade = takings ? 2 + rng.Below(2) : rng.Weighted({30, 40, 25, 5});
  std::int64_t low = 1000;
  for (std::size_t i = 0; i < decade; ++i) low *= 10;
  return rng.Between(low, low * 10 - 1);
}

basic::Amount Cents(std::int64_t cents) { return basic::Amount::FromUnits(cents * 100); }

std::string Numbered(const char* format, long n) {
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

class EntryMaker {
 public:
  EntryMaker(const JournalSources& s, Prng& rng)
      : s_(s),
        rng_(rng),
        sales_(CodesFor(kSalesCodes, s.vat_codes)),
        receipts_(CodesFor(kReceiptCodes, s.vat_codes)),
        purchases_(CodesFor(kPurchaseCodes, s.vat_codes)) {
    for (const ledger::VatCodeRecord& r : s.vat_codes)
      if (r.vat_code == kProRataExemptCode) has_pro_rata_exempt_ = true;
  }

  Entry Make(chrono::sys_days day, bool with_lines) {
    const chrono::year_month_day ymd(day);
    const bool early_january = ymd.month() == chrono::January && ymd.day() <= chrono::day(15);
    const char kind = "VACD"[rng_.Weighted({40, 32, 18, 10})];
    const int reg = 1 + static_cast<int>(kind == 'C' ? rng_.Weighted({75, 15, 10})
                                                     : rng_.Weighted({65, 25, 10}));

    EntryFields given;
    given.date = Text(day);
    given.register_code = std::string(1, kind) + static_cast<char>('0' + reg);
    const long number = ++numbers_[given.register_code];
    given.document_number = Numbered("%8ld", number);
    given.negative = kind != 'C' && rng_.Percent(7);
    given.cancelled = rng_.Percent(2);

    std::string party_name;
    const CodeSet* codes = &sales_;
    switch (kind) {
      case 'V': {
        const std::size_t c = rng_.Below(s_.customer_accounts.size());
        given.party_account = s_.customer_accounts[c];
        party_name = s_.customer_names[c];
        if (given.negative) {
          given.cause_code = "NC";
          given.text = Numbered("NOTA CREDITO N.%ld ", number) + party_name;
        } else if (early_january && rng_.Percent(30)) {
          given.cause_code = std::string(kDeferredInvoiceCause);
          given.document_date = Text(
              DayOf(static_cast<int>(ymd.year()) - 1, 12, static_cast<int>(rng_.Between(1, 31))));
          given.text = Numbered("FATT.DIFFERITA N.%ld ", number) + party_name;
        } else {
          given.cause_code = "FV";
          given.text = Numbered("FATTURA N.%ld ", number) + party_name;
        }
        break;
      }
      case 'A': {
        const std::size_t c = rng_.Below(s_.supplier_accounts.size());
        given.party_account = s_.supplier_accounts[c];
        party_name = s_.supplier_names[c];
        codes = &purchases_;
        given.cause_code = given.negative ? "NF" : "FA";
        given.document_date = Text(day - chrono::days(rng_.Between(0, 20)));
        given.text =
            Numbered(given.negative ? "N.C. FORN. %ld " : "FT.ACQ. %ld ", rng_.Between(1, 9999)) +
            party_name;
        break;
      }
      case 'C':
        codes = &receipts_;
        given.cause_code = "CO";
        if (rng_.Percent(85)) {
          given.party_account = std::string(kCashAccount);
          given.text = "CORRISPETTIVI DEL " + given.date;
        } else {
          const std::size_t c = rng_.Below(s_.customer_accounts.size());
          given.party_account = s_.customer_accounts[c];
          given.text = "RICEVUTA FISCALE " + s_.customer_names[c];
        }
        break;
      default: {  // 'D'
        const std::size_t c = rng_.Below(s_.customer_accounts.size());
        given.party_account = s_.customer_accounts[c];
        given.cause_code = "AF";
        given.text = Numbered("AUTOFATTURA N.%ld ", number) + s_.customer_names[c];
        break;
      }
    }
    // Invoices of late December registered in the first days of January.
    if (kind != 'A' && given.document_date.empty() && early_january &&
        ymd.day() <= chrono::day(10) && rng_.Percent(15))
      given.document_date =
          Text(DayOf(static_cast<int>(ymd.year()) - 1, 12, static_cast<int>(rng_.Between(20, 31))));
    if (given.cancelled) given.text = "Annullata: gi\x85 registrata";

    const std::size_t lines =
        kind == 'C' ? 1 + rng_.Weighted({60, 30, 10}) : 1 + rng_.Weighted({60, 25, 10, 5});
    for (std::size_t i = 0; i < lines && !codes->codes.empty(); ++i) {
      const Code& code = codes->Pick(rng_);
      const std::int64_t taxable = RandomCents(rng_, kind == 'C');
      const std::int64_t vat = (taxable * code.rate_bp + 5000) / 10000;
      // Exempt sales go to the pro-rata code when the table has one; the
      // draw is the same, so nothing else of the journal changes.
      const bool pro_rata = kind == 'V' && has_pro_rata_exempt_ && code.code == kExemptCode;
      given.lines.push_back(
          {pro_rata ? std::string(kProRataExemptCode) : code.code, Cents(taxable), Cents(vat)});
    }
    Entry e = MakeEntry(given);
    if (!with_lines) {
      e.vat_lines.clear();
      e.account_lines.clear();
    }
    return e;
  }

 private:
  const JournalSources& s_;
  Prng& rng_;
  CodeSet sales_, receipts_, purchases_;
  bool has_pro_rata_exempt_ = false;
  std::map<std::string, long> numbers_;  // document numbers per register
};

}  // namespace

JournalSources SourcesOf(const Company& company) {
  JournalSources s;
  for (const ledger::CustomerRecord& c : company.customers) {
    s.customer_accounts.push_back(c.party_account);
    s.customer_names.push_back(PartyName(c));
  }
  for (const ledger::SupplierRecord& p : company.suppliers) {
    s.supplier_accounts.push_back(p.party_account);
    s.supplier_names.push_back(PartyName(p));
  }
  // A company without parties still gets a journal: its entries go to cash.
  if (s.customer_accounts.empty()) {
    s.customer_accounts.emplace_back(kCashAccount);
    s.customer_names.emplace_back("CLIENTI DIVERSI");
  }
  if (s.supplier_accounts.empty()) {
    s.supplier_accounts.emplace_back(kCashAccount);
    s.supplier_names.emplace_back("FORNITORI DIVERSI");
  }
  for (auto& name : s.customer_names) name.resize(basic::WithoutTrailingBlanks(name).size());
  for (auto& name : s.supplier_names) name.resize(basic::WithoutTrailingBlanks(name).size());
  s.vat_codes = company.vat_codes;
  return s;
}

std::int64_t RandomJournal(const JournalPeriod& period, const JournalSources& sources, Prng& rng,
                           JournalWriter& out) {
  if (period.entries <= 0) return 0;
  const std::vector<chrono::sys_days> days = WorkingDays(period);
  EntryMaker maker(sources, rng);
  std::int64_t unlined = 0;
  for (std::int64_t i = 0; i < period.entries; ++i) {
    const auto day =
        days[static_cast<std::size_t>(i * static_cast<std::int64_t>(days.size()) / period.entries)];
    const bool keyable = out.Counts().entries + 1 <= ledger::kMaxKeyedRecord;
    if (!keyable) ++unlined;
    out.Add(maker.Make(day, keyable));
  }
  return unlined;
}

}  // namespace suite::company
