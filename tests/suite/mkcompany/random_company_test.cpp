// The demo company as the programs see it: opened through the opening
// sequence and walked through the index engine.
#include "suite/mkcompany/random_company.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "ledger/open_archives.h"
#include "runtime/basic/codec.h"
#include "runtime/basic/date.h"
#include "runtime/basic/test_seed.h"
#include "suite/mkcompany/check_codes.h"
#include "suite/mkcompany/drive_fixture.h"
#include "suite/mkcompany/standard_tables.h"

namespace suite::company {
namespace {

using ledger::Archive;

constexpr std::int64_t kEntries = 3000;

class RandomCompany : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { seed_ = basic::TestSeed(); }

  void SetUp() override {
    options_.entries = kEntries;
    options_.seed = seed_;
    generated_ = WriteRandomCompany(f_.Drive(), options_);
    in_ = InputsOf(generated_.tables);
  }

  std::vector<ledger::JournalEntry> Journal(int year) {
    const std::string bytes = f_.HostBytes(std::string("MOV") + YearDigitOf(year) + "01.DAT");
    std::vector<ledger::JournalEntry> out;
    for (std::size_t at = 0; at < bytes.size(); at += 70)
      out.push_back(ledger::JournalEntry::Decode(std::string_view(bytes).substr(at, 70)));
    return out;
  }

  static inline unsigned seed_ = 0;
  DriveFixture f_;
  GeneratorOptions options_;
  GeneratedCompany generated_;
  ledger::ArchiveInputs in_;
};

// Every archive with an index opens on its channel, and the index holds one
// key per record of its data file.
TEST_F(RandomCompany, EveryIndexMatchesItsFile) {
  const Archive archives[] = {Archive::kVatCodes, Archive::kChart, Archive::kCustomers,
                              Archive::kSuppliers, Archive::kCounterEntries};
  for (Archive a : archives) {
    const ledger::ArchiveEntry& how = ledger::EntryOf(a);
    const ledger::OpenedArchive opened = ledger::OpenArchive(f_.rt(), a, in_);
    EXPECT_EQ(opened.index_status, 0) << how.stem;
    EXPECT_GT(opened.records, 0) << how.stem;
    EXPECT_EQ(f_.Db("T\\" + std::to_string(how.channel)).number, opened.records) << how.stem;
  }
  for (int year : {2002, 2003, 2004}) {
    for (Archive a : {Archive::kJournal, Archive::kVatLines, Archive::kAccountLines}) {
      const ledger::ArchiveEntry& how = ledger::EntryOf(a);
      f_.rt().files.Close(how.file_number);
      const ledger::OpenedArchive opened =
          ledger::OpenArchive(f_.rt(), a, in_, {.year_digit = YearDigitOf(year)});
      EXPECT_EQ(opened.index_status, 0) << how.stem << year;
      EXPECT_EQ(f_.Db("T\\" + std::to_string(how.channel)).number, opened.records)
          << how.stem << year;
    }
    EXPECT_EQ(ledger::OpenArchive(f_.rt(), Archive::kJournal, in_,
                                  {.year_digit = YearDigitOf(year), .file_number = 40})
                  .records,
              generated_.journals[year].entries);
    f_.rt().files.Close(40);
  }
  EXPECT_EQ(generated_.journals[2003].entries, kEntries);
}

// "G\1\1\" + YYMMDD finds the first entry of that day (or the next day's
// first, status 15), and "N\1" walks the year in date order.
TEST_F(RandomCompany, JournalIndexByDate) {
  const std::vector<ledger::JournalEntry> journal = Journal(2003);
  std::map<std::string, std::int64_t> first_of_day;  // YYMMDD -> lowest record
  for (std::size_t i = 0; i < journal.size(); ++i)
    first_of_day.emplace(basic::DateYymmdd(journal[i].entry_date),
                         static_cast<std::int64_t>(i + 1));
  ledger::OpenArchive(f_.rt(), Archive::kJournal, in_);

  for (int month = 1; month <= 12; ++month)
    for (int day = 1; day <= 31; ++day) {
      char key[8];
      std::snprintf(key, sizeof key, "03%02d%02d", month, day);
      const auto found = first_of_day.lower_bound(key);
      const DriveFixture::Result r = f_.Db(std::string("G\\1\\1\\") + key);
      if (found == first_of_day.end()) {
        EXPECT_EQ(r.status, 13) << key;
        continue;
      }
      EXPECT_EQ(r.status, found->first == key ? 0 : 15) << key;
      EXPECT_EQ(r.number, found->second) << key;
    }

  std::vector<bool> seen(journal.size() + 1, false);
  std::string last;
  std::int64_t walked = 0;
  for (DriveFixture::Result r = f_.Db("F\\1\\1"); r.status == 0; r = f_.Db("N\\1")) {
    ASSERT_GE(r.number, 1);
    ASSERT_LE(r.number, static_cast<std::int64_t>(journal.size()));
    EXPECT_FALSE(seen[static_cast<std::size_t>(r.number)]);
    seen[static_cast<std::size_t>(r.number)] = true;
    const std::string key =
        basic::DateYymmdd(journal[static_cast<std::size_t>(r.number - 1)].entry_date);
    EXPECT_LE(last, key);
    last = key;
    ++walked;
  }
  EXPECT_EQ(walked, kEntries);
}

// Each entry's lines are found with "S" on LineKey, numbered from 0 without
// gaps, and line 0 of the account lines is the party: a customer for sales
// and "D" entries, a supplier for purchases, cash or a customer for receipts.
TEST_F(RandomCompany, LinesOfEachEntry) {
  const std::vector<ledger::JournalEntry> journal = Journal(2003);
  std::set<std::string> customers, suppliers;
  for (const auto& c : generated_.tables.customers) customers.insert(c.party_account);
  for (const auto& s : generated_.tables.suppliers) suppliers.insert(s.party_account);
  const std::string mvc = f_.HostBytes("MVC301.DAT");
  const std::string mvi = f_.HostBytes("MVI301.DAT");
  ledger::OpenArchive(f_.rt(), Archive::kVatLines, in_);
  ledger::OpenArchive(f_.rt(), Archive::kAccountLines, in_);

  std::int64_t vat_lines = 0, account_lines = 0, cash_receipts = 0;
  for (std::size_t i = 0; i < journal.size(); ++i) {
    const auto record = static_cast<std::int64_t>(i + 1);
    for (const char channel : {'4', '6'}) {
      int n = 0;
      for (;; ++n) {
        const DriveFixture::Result r =
            f_.Db(std::string("S\\1\\") + channel + "\\" + ledger::LineKey(record, n));
        if (r.status != 0) break;
        const std::string& file = channel == '4' ? mvi : mvc;
        const std::string line = RecordOf(file, channel == '4' ? 22 : 60, r.number);
        EXPECT_EQ(basic::GetSingle(line, 0), static_cast<float>(record));
        if (channel == '6' && n == 0) {
          std::string account = ledger::AccountLine::Decode(line).line_account;
          account.erase(account.find_last_not_of(' ') + 1);
          switch (journal[i].RegisterType()) {
            case 'V':
            case 'D':
              EXPECT_TRUE(customers.count(account)) << record << " " << account;
              break;
            case 'A':
              EXPECT_TRUE(suppliers.count(account)) << record << " " << account;
              break;
            case 'C':
              if (account.starts_with(kCashAccount))
                ++cash_receipts;
              else
                EXPECT_TRUE(customers.count(account)) << record << " " << account;
              break;
            default:
              ADD_FAILURE() << "register " << journal[i].register_code;
          }
        }
      }
      EXPECT_GE(n, channel == '4' ? 1 : 2) << record;
      (channel == '4' ? vat_lines : account_lines) += n;
    }
  }
  EXPECT_EQ(vat_lines, generated_.journals[2003].vat_lines);
  EXPECT_EQ(account_lines, generated_.journals[2003].account_lines);
  EXPECT_GT(cash_receipts, 0);
}

TEST_F(RandomCompany, PartiesCarryValidCodes) {
  EXPECT_TRUE(IsValidVatNumber(generated_.identity.vat_number)) << generated_.identity.vat_number;
  EXPECT_EQ(generated_.identity.fiscal_code, generated_.identity.vat_number);
  const std::string cli = f_.HostBytes("CLI01.DAT");
  int consumers = 0, subjects = 0;
  for (std::size_t at = 0; at < cli.size(); at += 341) {
    const ledger::CustomerRecord c =
        ledger::CustomerRecord::Decode(std::string_view(cli).substr(at, 341));
    const std::string fiscal = c.fiscal_code.substr(0, c.fiscal_code.find_last_not_of(' ') + 1);
    const std::string vat = c.vat_number.substr(0, c.vat_number.find_last_not_of(' ') + 1);
    EXPECT_TRUE(fiscal.size() == 16 ? IsValidFiscalCode(fiscal) : IsValidVatNumber(fiscal))
        << fiscal;
    if (!vat.empty()) {
      EXPECT_TRUE(IsValidVatNumber(vat)) << vat;
    }
    (c.IsFinalConsumer() ? consumers : subjects)++;
  }
  EXPECT_GT(consumers, 0);
  EXPECT_GT(subjects, 0);
  const std::string forn = f_.HostBytes("FOR01.DAT");
  for (std::size_t at = 0; at < forn.size(); at += 321) {
    const ledger::SupplierRecord s =
        ledger::SupplierRecord::Decode(std::string_view(forn).substr(at, 321));
    const std::string vat = s.vat_number.substr(0, s.vat_number.find_last_not_of(' ') + 1);
    if (!vat.empty()) {
      EXPECT_TRUE(IsValidVatNumber(vat)) << vat;
    }
  }
}

// The cases the VAT programs treat apart all turn up in a year's journal.
TEST_F(RandomCompany, HoldsTheCasesThatMatter) {
  std::set<std::string> registers;
  int credit_notes = 0, cancelled = 0, deferred_in_january = 0, documents_of_last_year = 0;
  for (const ledger::JournalEntry& e : Journal(2003)) {
    registers.insert(e.register_code);
    credit_notes += e.CountsNegative();
    cancelled += e.IsCancelled();
    const bool early_january =
        e.entry_date.substr(3, 2) == "01" && e.entry_date.substr(0, 2) <= "15";
    deferred_in_january += e.cause_code == kDeferredInvoiceCause && early_january &&
                           e.document_date.substr(3, 5) == "12/02";
    documents_of_last_year += e.document_date.substr(6, 2) == "02";
  }
  for (const char* r : {"A1", "A2", "A3", "V1", "V2", "V3", "C1", "C2", "C3", "D1", "D2", "D3"})
    EXPECT_TRUE(registers.count(r)) << r;
  EXPECT_GT(credit_notes, 0);
  EXPECT_GT(cancelled, 0);
  EXPECT_GT(deferred_in_january, 0);
  EXPECT_GT(documents_of_last_year, deferred_in_january);

  std::set<char> kinds, regimes;
  for (const auto& code : generated_.tables.vat_codes) {
    kinds.insert(code.annex_kind);
    regimes.insert(code.special_regime);
  }
  EXPECT_EQ(kinds, (std::set<char>{'0', '1', '2', '3', '4', '5', '6', '9'}));
  EXPECT_EQ(regimes, (std::set<char>{' ', 'S', 'P', 'C', 'D', 'I', 'T'}));

  // The edges: the last quarter of the year before, January of the next.
  for (const ledger::JournalEntry& e : Journal(2002)) EXPECT_GE(e.entry_date.substr(3, 5), "10/02");
  for (const ledger::JournalEntry& e : Journal(2004)) EXPECT_EQ(e.entry_date.substr(3, 5), "01/04");
}

// The same seed gives the same files, byte for byte; another seed another
// journal.
TEST_F(RandomCompany, SameSeedSameBytes) {
  DriveFixture again;
  WriteRandomCompany(again.Drive(), options_);
  int compared = 0;
  for (const auto& item : std::filesystem::directory_iterator(f_.HostDir())) {
    const std::string name = item.path().filename().string();
    if (!item.is_regular_file() || name.find(".IDX") != std::string::npos) continue;
    EXPECT_EQ(f_.HostBytes(name), again.HostBytes(name)) << name;
    ++compared;
  }
  EXPECT_GE(compared, 20);

  DriveFixture other;
  GeneratorOptions o = options_;
  o.seed = seed_ + 1;
  WriteRandomCompany(other.Drive(), o);
  EXPECT_NE(f_.HostBytes("MOV301.DAT"), other.HostBytes("MOV301.DAT"));
  EXPECT_NE(f_.HostBytes("CLI01.DAT"), other.HostBytes("CLI01.DAT"));
}

}  // namespace
}  // namespace suite::company
