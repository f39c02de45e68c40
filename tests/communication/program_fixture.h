// Runs the communication program in-process on a company written by the
// company writer onto a scratch drive F, and reads back what it appended.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "communication/vatcomm.h"
#include "ledger/communication_record.h"
#include "shared/frame.h"
#include "shared/frame_fixture.h"
#include "suite/mkcompany/company.h"
#include "suite/mkcompany/company_writer.h"

namespace suite::communication::testing {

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

// How a run ended, and the block and screen it left.
struct Outcome {
  shared::ProgramEnded ended;
  handover::SharedBlock block;
  screen::Screen screen;
};

class ProgramTest : public ::testing::Test {
 protected:
  std::filesystem::path Drive() const { return scratch_ / "drive"; }

  void Write(const company::Company& c) {
    std::filesystem::create_directories(Drive());
    core::Runtime rt({{'F', Drive()}}, "");
    company::WriteCompany(company::DriveAccess{rt.drives, rt.files, rt.index, 'F'}, c);
  }

  handover::SharedBlock Block() const {
    handover::SharedBlock b;
    b.data_drive = "F";
    b.company_code = "01";
    b.work_date = "12-31-2003";
    b.Currency(1).rounding = "1";
    frametest::DistinctColours(b);
    return b;
  }

  // Runs the program under SUITE_NO_CHAIN with the key script `keys`;
  // `prepare` may change the runtime first (keys, chain, block).
  Outcome Run(std::string_view keys, std::vector<std::string> variables = {},
              const std::function<void(core::Runtime&)>& prepare = {}) {
    core::Runtime rt({{'F', Drive()}}, keys, ScreenDir());
    rt.block = Block();
    rt.chain.no_chain = true;
    rt.chain.block_path = scratch_ / "block.txt";
    rt.chain.variables = std::move(variables);
    if (prepare) prepare(rt);
    Outcome o;
    o.ended = shared::RunFrame(rt, shared::Program::kVatComm, RunVatComm);
    o.block = rt.block;
    o.screen = rt.console.screen;
    return o;
  }

  std::string ScreenDir() {
    const std::filesystem::path dir = scratch_ / "screens";
    std::filesystem::create_directories(dir);
    return dir.string();
  }

  std::string Host(std::string_view name) const { return testkit::ReadFile(Drive() / name); }

  std::vector<ledger::CommunicationRecord> Records() const {
    const std::string bytes = Host("IVAAN01.DAT");
    std::vector<ledger::CommunicationRecord> out;
    for (std::size_t at = 0; at + ledger::CommunicationRecord::kLength <= bytes.size();
         at += ledger::CommunicationRecord::kLength)
      out.push_back(ledger::CommunicationRecord::Decode(
          std::string_view(bytes).substr(at, ledger::CommunicationRecord::kLength)));
    return out;
  }

  testkit::ScratchDir scratch_;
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

}  // namespace suite::communication::testing
