// The company tables program and the passes that read its VAT codes on
// one drive: a company with two codes and entries on both, and a whole
// program of any of them run in-process.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ledger/records.h"
#include "runtime/dos/files.h"
#include "shared/frame.h"
#include "tables/setupco_fixture.h"

namespace suite::tables {

class PassesTest : public SetupCoTest {
 protected:
  PassesTest() {
    // What VATCLOSE's summary and VATCOMM's rounding take from the block.
    block.company_data[2] = "DEMO S.R.L.";
    block.current_printer = 1;
    block.printer_page_length[1] = 66;
    block.amount_format = 1;
    block.amount_separator1 = '.';
    block.amount_separator2 = ',';
    block.Currency(1).rounding = "1";
  }

  // Two codes, parties, a few entries on both codes, and progressive
  // totals on three records for the summary.
  void WriteCompany() {
    company.vat_codes = {company::VatCode("20", 20, 0, "ORDINARIA", ' ', '1'),
                         company::VatCode("10", 10, 50, "RIDOTTA", ' ', '3')};
    company.customers.push_back(company::NewCustomer(
        {"ROSSI MARIO", "12010001", "RSSMRA60A01H501U", "", "", "", "", "", true}));
    company.customers.push_back(company::NewCustomer(
        {"BIANCHI SRL", "12010002", "01234567897", "01234567897", "", "", "", "", false}));
    company.suppliers.push_back(company::NewSupplier(
        {"VERDI SPA", "40010001", "09876543210", "09876543210", "", "", "", "", false}));
    Entry("10/03/03", "V1", "12010001", {{"20", "1000", "200"}, {"10", "500", "50"}});
    Entry("11/03/03", "V1", "12010002", {{"10", "300", "30"}});
    Entry("12/03/03", "A1", "40010001", {{"20", "2000", "400"}, {"10", "800", "80"}});
    Entry("13/03/03", "C1", "12010001", {{"20", "100", "20"}});
    company.layouts = std::filesystem::path(SUITE_SOURCE_DIR) / "layouts";
    Write(company, testkit::DriveContents::kWithPathFileAndLayouts);
    int file_number = 0;
    for (const char* stem : {"PROGA", "PROGV", "PROGC"}) {
      ++file_number;
      std::string file;
      for (int r = 1; r <= 3; ++r) {
        ledger::VatProgressive p;
        p.prog_taxable = basic::Amount::FromWhole(1000 * r + 10 * file_number);
        p.prog_vat = basic::Amount::FromWhole(100 * r + file_number);
        std::string bytes(static_cast<std::size_t>(ledger::VatProgressive::kLength), '\0');
        p.Encode(bytes);
        file += bytes;
      }
      SetFile(std::string(stem) + "01.SYS", file);
    }
  }

  struct Line {
    const char* code;
    const char* taxable;
    const char* vat;
  };
  void Entry(const char* date, const char* register_code, const char* party,
             std::vector<Line> lines) {
    company::EntryFields f;
    f.date = date;
    f.register_code = register_code;
    f.party_account = party;
    for (const Line& l : lines)
      f.lines.push_back(
          {l.code, basic::Amount::FromText(l.taxable), basic::Amount::FromText(l.vat)});
    company.journals[2003].push_back(company::MakeEntry(f));
  }

  // A whole program on `drive`: keys from `scripts` (WorkstationKeys), or
  // the plain key script `keys` when none are given.
  shared::ProgramEnded RunProgram(const std::filesystem::path& drive, shared::Program program,
                                  void (*body)(core::Runtime&), std::string_view table,
                                  std::string_view keys,
                                  const std::function<void(core::Runtime&)>& keys_for = {}) {
    core::Runtime rt({{'F', drive}}, keys, SnapDir().string());
    PrepareBlock(rt, table);
    rt.chain.block_path = Scratch() / ("block-" + std::to_string(getpid()) + ".txt");
    if (keys_for) keys_for(rt);
    if (program == shared::Program::kVatClose)
      rt.files.Open(6, "F:PRINT.TXT", dos::OpenOptions{.mode = dos::OpenMode::kAppend});
    shared::ProgramEnded ended = shared::RunFrame(rt, program, body);
    last_error_ = rt.block.last_error_text;
    return ended;
  }

  std::string last_error_;  // LastErrorText as the last run left it
};

}  // namespace suite::tables
