// A company on a scratch drive F, written by the company writer, and
// DAVUZARE run on it in-process from a key script.
//
// A test fills `company` with exactly the codes, parties and entries it
// needs, calls Write(), runs the program with Run(keys) and reads the
// archives back through the annex records.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "annex/davuzare.h"
#include "common/host_files.h"
#include "common/scratch_dir.h"
#include "ledger/records.h"
#include "runtime/basic/amount.h"
#include "runtime/core/runtime.h"
#include "runtime/input/key_source.h"
#include "runtime/input/script_keys.h"
#include "runtime/screen/backend.h"
#include "shared/frame.h"
#include "suite/mkcompany/company.h"
#include "suite/mkcompany/company_writer.h"

namespace suite::davuzaretest {

inline basic::Amount Money(std::string_view text) { return basic::Amount::FromText(text); }

// Counts the refusal beeps.
class BeepCounter : public screen::Backend {
 public:
  void Beep() override { ++beeps; }
  int beeps = 0;
};

struct RunOutcome {
  int status = -1;
  std::string output;             // "CHAIN RIRORUZ\n" after a normal end
  std::vector<std::string> rows;  // the screen at the end, rows 1..25 at [0..24]
  int beeps = 0;
  std::size_t keys_left = 0;    // of a key script not used up
  handover::SharedBlock block;  // as the program left it
  std::string Row(int row) const { return rows[static_cast<std::size_t>(row - 1)]; }
  // Columns first..last of a row, trailing blanks removed (ASCII rows).
  std::string Cells(int row, int first, int last) const {
    std::string text = Row(row);
    text.resize(static_cast<std::size_t>(last), ' ');
    text = text.substr(static_cast<std::size_t>(first - 1));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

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

class DavuzareFixture : public ::testing::Test {
 protected:
  DavuzareFixture() : drive_(scratch_.path() / "f") {
    std::filesystem::create_directories(drive_);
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

  void Write() {
    dos::Drives drives;
    drives.Map('F', drive_);
    dos::FileTable files(drives);
    index::Engine engine(
        [&](std::string_view name, bool create) { return drives.Resolve(name, create); });
    company::DriveAccess access{drives, files, engine, 'F'};
    company::WriteCompany(access, company);
    company::WritePathFileAndLayouts(access, company);
    float number = 0;
    engine.Command("K\\0", number);
  }

  // Runs the program on the drive with `keys`; snapshots go to SnapDir().
  RunOutcome Run(const std::string& keys) {
    core::Runtime rt({{'F', drive_}}, keys, SnapDir().string());
    return RunIn(rt);
  }

  RunOutcome RunIn(core::Runtime& rt) {
    rt.block.data_drive = "F";
    rt.block.company_code = company.company_code;
    rt.block.work_date = "12-31-2003";
    rt.chain.no_chain = true;
    rt.chain.block_path = scratch_.path() / "block.txt";
    BeepCounter beeps;
    rt.console.backend = &beeps;
    const shared::ProgramEnded ended =
        shared::RunFrame(rt, shared::Program::kDavuzare, annex::RunDavuzare);
    rt.console.backend = nullptr;
    RunOutcome out;
    out.status = ended.status;
    out.output = ended.output;
    for (int row = 1; row <= 25; ++row) out.rows.push_back(rt.console.screen.RowText(row));
    out.beeps = beeps.beeps;
    out.block = rt.block;
    if (auto* script = dynamic_cast<input::ScriptKeys*>(rt.console.keys))
      out.keys_left = script->KeysLeft();
    return out;
  }

  std::filesystem::path SnapDir() {
    const std::filesystem::path dir = scratch_.path() / "snaps";
    std::filesystem::create_directories(dir);
    return dir;
  }
  std::vector<std::string> Snap(std::string_view name) {
    std::ifstream in(SnapDir() / (std::string(name) + ".txt"));
    std::vector<std::string> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
  }

  // A record of a file on drive F as it is now (zero bytes past its end).
  std::string RecordOf(std::string_view file, int length, std::int64_t record) const {
    std::ifstream in(drive_ / std::string(file), std::ios::binary);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    in.seekg((record - 1) * length);
    in.read(bytes.data(), length);
    return bytes;
  }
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
  std::string FileBytes(std::string_view file) const {
    return testkit::ReadFile(drive_ / std::string(file));
  }

  const std::filesystem::path& Drive() const { return drive_; }

  company::Company company = company::BaseCompany("01", 2003);

 private:
  testkit::ScratchDir scratch_{"davuzare_test"};
  std::filesystem::path drive_;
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

}  // namespace suite::davuzaretest

namespace suite::davuzaretest {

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

}  // namespace suite::davuzaretest
