// DAVUZARE on the program harness (common/program_harness.h); the tests
// live in the program's namespace, their own pieces in an anonymous one.
//
// A test fills `company` with exactly the codes, parties and entries it
// needs, calls Write(), runs the program with Run(keys) and reads the
// archives back through the annex records.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "annex/davuzare.h"
#include "common/program_harness.h"
#include "ledger/records.h"
#include "runtime/basic/amount.h"
#include "runtime/input/key_source.h"
#include "runtime/input/script_keys.h"
#include "shared/program_table.h"
#include "suite/mkcompany/company.h"

namespace suite::annex {

inline basic::Amount Money(std::string_view text) { return basic::Amount::FromText(text); }

using RunOutcome = testkit::ProgramOutcome;

// The dialogue's answers as typed: each followed by Enter; an empty answer
// takes the default.
struct Answers {
  std::string start = "010103";
  std::string end = "311203";
  std::string selector = ".";
  std::string update = "S";
  std::string init = "S";

  std::string Script() const {
    return start + "<Enter>" + end + "<Enter>" + selector + "<Enter>" + update + "<Enter>" + init +
           "<Enter>";
  }
};

class DavuzareFixture : public testkit::ProgramTest {
 protected:
  DavuzareFixture() : ProgramTest(shared::Program::kDavuzare, RunDavuzare, "davuzare_test") {
    company.drive = 'F';
    company.vat_codes = {
        company::VatCode("20", 20, 0, "ALIQUOTA 20%", ' ', '1'),   // record 1
        company::VatCode("10", 10, 0, "ALIQUOTA 10%", ' ', '4'),   // 2
        company::VatCode("E1", 0, 0, "ESENTE", ' ', '2'),          // 3
        company::VatCode("N8", 0, 0, "NON IMPONIBILE", ' ', '3'),  // 4
        company::VatCode("X1", 0, 0, "ESCLUSO", ' ', '0'),         // 5
        company::VatCode("OR", 20, 0, "ORO E ARGENTO", ' ', '5'),  // 6
        company::VatCode("RT", 20, 0, "ROTTAMI", ' ', '6'),        // 7
        company::VatCode("F9", 0, 0, "FUORI CAMPO", ' ', '9'),     // 8
    };
  }

  // Record numbers of the codes above, in TABIVA.SYS and the progressives.
  static constexpr int k20 = 1, k10 = 2, kE1 = 3, kN8 = 4, kX1 = 5, kOR = 6, kRT = 7, kF9 = 8;

  // A final consumer, a VAT subject and a body with an 11-digit fiscal code
  // and no VAT number, as customers 1-3; two suppliers.
  void AddStandardParties() {
    company.customers.push_back(company::NewCustomer(
        {"ROSSI MARIO", "12010001", "RSSMRA60A01H501U", "", "", "", "", "", true}));
    company.customers.push_back(company::NewCustomer(
        {"BIANCHI SRL", "12010002", "01234567897", "01234567897", "", "", "", "", false}));
    company.customers.push_back(company::NewCustomer(
        {"PARROCCHIA S.ANNA", "12010003", "90012345678", "", "", "", "", "", false}));
    company.suppliers.push_back(company::NewSupplier(
        {"VERDI SPA", "40010001", "09876543210", "09876543210", "", "", "", "", false}));
    company.suppliers.push_back(company::NewSupplier(
        {"NERI LUIGI", "40010002", "NRELGU70B02F205X", "02345678901", "", "", "", "", false}));
  }

  // An entry of the 2003 journal (year 2003 files hold its January 2004 tail too).
  void Add(const company::EntryFields& fields) {
    company.journals[2003].push_back(company::MakeEntry(fields));
  }

  // The company as the test filled it, with the path file and the layouts.
  void Write() { ProgramTest::Write(company, testkit::DriveContents::kWithPathFileAndLayouts); }

  ledger::VatProgressive Progressive(std::string_view stem, int record) const {
    return ledger::VatProgressive::Decode(
        RecordOf(std::string(stem) + "01.SYS", ledger::VatProgressive::kLength, record));
  }
  ledger::CustomerRecord Customer(int record) const {
    return ledger::CustomerRecord::Decode(
        RecordOf("CLI01.DAT", ledger::CustomerRecord::kLength, record));
  }
  ledger::SupplierRecord Supplier(int record) const {
    return ledger::SupplierRecord::Decode(
        RecordOf("FOR01.DAT", ledger::SupplierRecord::kLength, record));
  }
  ledger::AnnexSummary Summary() const {
    return ledger::AnnexSummary::Decode(RecordOf("IMPAL01.SYS", ledger::AnnexSummary::kLength, 1));
  }

  company::Company company = company::BaseCompany("01", 2003);
};

// A progressive's two amounts, for comparing in one go.
struct Pair {
  basic::Amount taxable, vat;
  bool operator==(const Pair&) const = default;
};
inline Pair Of(const ledger::VatProgressive& p) { return {p.prog_taxable, p.prog_vat}; }
inline void PrintTo(const Pair& p, std::ostream* os) {
  *os << basic::AmountText(p.taxable) << "/" << basic::AmountText(p.vat);
}

// Keys from a list, one per poll, on a clock of 0.05 s per empty poll; each
// key's HelpStep is noted as the program reads it, and `on_idle` is called
// with the count of empty polls so far (the test's other workstation acts
// there). An empty list left over ends the run as a used-up script does.
class ListKeys : public input::KeySource {
 public:
  ListKeys(std::vector<std::string> keys, const std::int16_t& help_step,
           std::function<void(int)> on_idle = {})
      : keys_(std::move(keys)), help_step_(help_step), on_idle_(std::move(on_idle)) {}

  std::string Poll() override {
    if (next_ < keys_.size()) {
      steps.push_back(help_step_);
      return keys_[next_++];
    }
    ++empty_polls;
    now_ += 0.05;
    if (on_idle_) on_idle_(empty_polls);
    if (empty_polls > 100000) throw input::KeyScriptExhausted();
    return {};
  }
  double Now() override { return now_; }
  std::string Wait() override {
    if (next_ >= keys_.size()) throw input::KeyScriptExhausted();
    return Poll();
  }

  std::vector<std::int16_t> steps;  // HelpStep at each key read
  int empty_polls = 0;

 private:
  std::vector<std::string> keys_;
  std::size_t next_ = 0;
  const std::int16_t& help_step_;
  std::function<void(int)> on_idle_;
  double now_ = 36000.0;
};

}  // namespace suite::annex
