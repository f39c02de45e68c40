// VATCOMM on the program harness (common/program_harness.h): the fixture
// company and its entries, and the records the program appended.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/frame_fixture.h"
#include "common/program_harness.h"
#include "communication/vatcomm.h"
#include "ledger/communication_record.h"
#include "shared/frame.h"
#include "suite/mkcompany/company.h"
#include "suite/mkcompany/company_writer.h"

namespace suite::communication {

using basic::Amount;

// The VAT codes of the fixtures, one for each way a code changes the sums.
inline std::vector<ledger::VatCodeRecord> FixtureCodes() {
  using company::VatCode;
  return {
      VatCode("20", 20, 0, "ORDINARIA"),
      VatCode("50", 20, 50, "DETRAIBILE AL 50"),
      VatCode("IN", 20, 100, "INDETRAIBILE"),
      VatCode("ES", 0, 0, "ESENTE", ' ', '2'),
      VatCode("NI", 0, 0, "NON IMPONIBILE", ' ', '3'),
      VatCode("C4", 0, 0, "CESSIONI INTRA CEE", ' ', '4'),
      VatCode("CE", 20, 0, "ACQUISTI INTRA CEE", 'I', '4'),
      VatCode("OR", 20, 0, "ORO E ARGENTO", ' ', '5'),
      VatCode("RT", 20, 0, "ROTTAMI", ' ', '6'),
      VatCode("TR", 10, 0, "TRASPORTI ART.74", 'T', '1'),
      VatCode("DF", 20, 0, "ESIGIBILITA DIFFERITA", 'D', '1'),
      VatCode("EX", 0, 0, "ESCLUSO", ' ', '0'),
  };
}

// The fixture company for 2003: the standard tables (record 26 of the base
// accounts is the deferred-invoice cause "FD"), the codes above, no
// journal, settings 0.
inline company::Company FixtureCompany() {
  company::Company c = company::BaseCompany("01", 2003);
  c.vat_codes = FixtureCodes();
  return c;
}

struct Line {
  const char* code;
  const char* taxable;
  const char* vat;
};

struct EntryOptions {
  const char* cause = "";
  bool negative = false;
  bool cancelled = false;
};

inline company::Entry MakeEntry(const char* date, const char* register_code,
                                std::vector<Line> lines, EntryOptions options = {}) {
  company::EntryFields fields;
  fields.date = date;
  fields.register_code = register_code;
  for (const Line& l : lines)
    fields.lines.push_back({l.code, Amount::FromText(l.taxable), Amount::FromText(l.vat)});
  fields.cause_code = options.cause;
  fields.negative = options.negative;
  fields.cancelled = options.cancelled;
  return company::MakeEntry(fields);
}

using Outcome = testkit::ProgramOutcome;

class ProgramTest : public testkit::ProgramTest {
 protected:
  ProgramTest() : testkit::ProgramTest(shared::Program::kVatComm, RunVatComm) {
    block.Currency(1).rounding = "1";
    testkit::DistinctColours(block);
  }

  void Write(const company::Company& c) { testkit::ProgramTest::Write(c); }

  std::vector<ledger::CommunicationRecord> Records() const {
    const std::string bytes = FileBytes("IVAAN01.DAT");
    std::vector<ledger::CommunicationRecord> out;
    for (std::size_t at = 0; at + ledger::CommunicationRecord::kLength <= bytes.size();
         at += ledger::CommunicationRecord::kLength)
      out.push_back(ledger::CommunicationRecord::Decode(
          std::string_view(bytes).substr(at, ledger::CommunicationRecord::kLength)));
    return out;
  }
};

// The fourteen totals of a record in whole units, those not named 0.
inline void ExpectTotals(const ledger::CommunicationRecord& r,
                         const std::map<ledger::Total, std::int64_t>& named) {
  for (const ledger::Total t : ledger::kTotals) {
    const auto it = named.find(t);
    EXPECT_EQ(r.GetTotal(t), Amount::FromWhole(it == named.end() ? 0 : it->second))
        << "field " << static_cast<int>(t);
  }
}

}  // namespace suite::communication
