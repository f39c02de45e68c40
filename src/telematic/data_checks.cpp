#include "telematic/data_checks.h"

#include "ledger/fiscal_code.h"
#include "runtime/basic/date.h"
#include "runtime/basic/text.h"

namespace suite::telematic {
namespace {

// The code as shown in a line: cut so that the line keeps to the box.
std::string Shown(const std::string& code) { return code.substr(0, 20); }

void CheckCode(std::vector<std::string>& out, std::string_view what, std::string_view given,
               bool required, bool vat_number = false) {
  const std::string code(basic::WithoutOuterBlanks(given));
  if (code.empty()) {
    if (required) out.push_back(std::string(what) + " mancante");
    return;
  }
  const ledger::CodeFault fault =
      vat_number ? ledger::VatNumberFault(code) : ledger::TaxCodeFault(code);
  if (fault == ledger::CodeFault::kOffice)
    out.push_back(std::string(what) + ": " + ledger::OfficeFaultText(code));
  else if (fault != ledger::CodeFault::kNone)  // "Partita IVA" is feminine.
    out.push_back(std::string(what) + (vat_number ? " errata: " : " errato: ") + Shown(code));
}

}  // namespace

std::vector<std::string> FilingProblems(const FilingData& d) {
  std::vector<std::string> out;
  CheckCode(out, "Codice fiscale contribuente", d.taxpayer_code, true, false);
  CheckCode(out, "Partita IVA", d.vat_number, true, true);
  CheckCode(out, "Codice fiscale dichiarante", d.declarant_code, false, false);
  CheckCode(out, "C.F. fornitore/intermediario", d.intermediary_code, true, false);
  if (d.with_intermediary) {
    const std::string date(basic::WithoutOuterBlanks(d.commitment_date));
    if (date.empty()) {
      if (d.commitment_marked) out.push_back("Data impegno mancante");
    } else if (!basic::IsValidDate(date)) {
      out.push_back("Data impegno errata: " + Shown(date));
    }
  }
  return out;
}

}  // namespace suite::telematic
