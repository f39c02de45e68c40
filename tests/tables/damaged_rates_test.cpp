// A VAT code whose rate or non-deductible share is no number (a NaN or an
// infinity, which only a damaged record holds) is named in the error box by
// every program that takes that number from TABIVA.SYS: the company tables
// program loading the table, VATCLOSE placing and printing the code in its
// summary, VATCOMM taking the share off the VAT. Esc goes on as for a
// record that could not be read.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "closing/vatclose.h"
#include "communication/vatcomm.h"
#include "ledger/vat_code.h"
#include "runtime/basic/codec.h"
#include "tables/passes_fixture.h"

namespace suite::tables {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int kRateAt = 2, kShareAt = 6;

struct DamagedCase {
  const char* name;
  shared::Program program;
  void (*body)(core::Runtime&);
  const char* table;  // NextProgramParam
  const char* keys;   // <Snap box> where the box shows, then Esc
  int offset;         // of the number in the record: 2 the rate, 6 the share
  float value;
  const char* output;
  const char* named;  // the box's row 12
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

const DamagedCase kCases[] = {
    {"SetupCoRateNaN", shared::Program::kSetupCo, RunSetupCo, "2", "<Snap box><Esc>", kRateAt, kNaN,
     "CHAIN RIRORUZ\n", "Tabella Iva Cod. 10 Rec. 2 % IVA"},
    {"SetupCoShareInfinite", shared::Program::kSetupCo, RunSetupCo, "2", "<Snap box><Esc>",
     kShareAt, -kInfinity, "CHAIN RIRORUZ\n", "Tabella Iva Cod. 10 Rec. 2 Ind"},
    {"VatCloseRateInfinite", shared::Program::kVatClose, closing::RunVatClose, "",
     "<Enter><Snap box><Esc>", kRateAt, kInfinity, "CHAIN RIRORUZ\n",
     "Tabella Iva Cod. 10 Rec. 2 % IVA"},
    {"VatCloseShareNaN", shared::Program::kVatClose, closing::RunVatClose, "",
     "<Enter><Snap box><Esc>", kShareAt, kNaN, "CHAIN RIRORUZ\n", "Tabella Iva Cod. 10 Rec. 2 Ind"},
    // One Esc for each of the three lines on code 10: a code given up is
    // asked for again.
    {"VatCommShareNaN", shared::Program::kVatComm, communication::RunVatComm, "",
     "S<Snap box><Esc><Esc><Esc>", kShareAt, kNaN, "CHAIN ZIDUZO\n",
     "Tabella Iva Cod. 10 Rec. 2 Ind"},
};

class DamagedRates : public PassesTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedRates, TheBoxNamesTheRecord) {
  const DamagedCase& c = GetParam();
  WriteCompany();
  // Record 2, code 10, damaged in place.
  std::string codes = FileBytes("TABIVA.SYS");
  basic::PutSingle(codes, static_cast<std::size_t>(ledger::VatCodeRecord::kLength + c.offset),
                   c.value);
  SetFile("TABIVA.SYS", codes);

  const shared::ProgramEnded ended = RunProgram(Drive(), c.program, c.body, c.table, c.keys);
  EXPECT_EQ(ended.output, c.output);
  EXPECT_EQ(last_error_, std::string("Segnalato/a Valore Fuori Limiti ") + c.named);
  const std::string box = SnapText("box");
  EXPECT_NE(LineOf(box, 11).find("Valore Fuori Limiti"), std::string::npos) << box;
  EXPECT_NE(LineOf(box, 12).find(c.named), std::string::npos) << box;
  EXPECT_EQ(FileBytes("TABIVA.SYS"), codes);  // nothing saved over it
}

INSTANTIATE_TEST_SUITE_P(Readers, DamagedRates, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamagedCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace suite::tables
