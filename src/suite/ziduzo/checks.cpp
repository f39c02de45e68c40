#include "suite/ziduzo/checks.h"

#include <string_view>

#include "ledger/fiscal_code.h"
#include "runtime/basic/date.h"
#include "runtime/basic/text.h"

namespace suite::ziduzo {
namespace {

constexpr std::size_t kLineWidth = 80;

std::string_view Stored(const ledger::CommunicationRecord& record, int field) {
  return basic::WithoutTrailingBlanks(record.Field(field));
}

// The entry number of field 27: leading blanks allowed, then digits only.
std::optional<long> EntryNumber(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  long n = 0;
  for (const char c : text.substr(start)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1) return std::nullopt;
  return n;
}

// "<what> errato", or the office an 11-digit code names when that alone
// is wrong.
void AddCodeFinding(std::vector<std::string>& findings, std::string_view what,
                    std::string_view code, bool company) {
  const ledger::CodeFault fault =
      company ? ledger::VatNumberFault(code) : ledger::TaxCodeFault(code);
  if (fault == ledger::CodeFault::kOffice)
    findings.push_back(std::string(what) + ": " + ledger::OfficeFaultText(code));
  else if (fault != ledger::CodeFault::kNone)
    findings.push_back(std::string(what) + " errato");
}

}  // namespace

std::vector<std::string> CheckRecord(const ledger::CommunicationRecord& record,
                                     const SettingsTable& settings) {
  std::vector<std::string> findings;
  const std::string_view declarant = Stored(record, 5);
  if (!declarant.empty()) AddCodeFinding(findings, "C.F. dichiarante", declarant, false);
  const std::string_view company = Stored(record, 6);
  if (!company.empty()) AddCodeFinding(findings, "C.F. societ\x85", company, true);
  const std::string_view date = Stored(record, ledger::CommunicationRecord::kDateField);
  if (!date.empty() && basic::CheckDate(date) == basic::kBadDate)
    findings.emplace_back("data impegno errata");

  const std::optional<long> entry = EntryNumber(Stored(record, 27));
  if (!entry) {
    findings.emplace_back("N. intermediario mancante");
  } else if (!settings.records) {
    findings.emplace_back("TEL-TAB assente: N. intermediario non controllato");
  } else if (*entry > *settings.records) {
    findings.emplace_back("N. intermediario " + std::to_string(*entry) + " oltre TEL-TAB (" +
                          std::to_string(*settings.records) + ")");
  }
  return findings;
}

std::string StatusText(const std::vector<std::string>& findings) {
  if (findings.empty()) return "Registrata.";
  std::string text = "Registrata - da controllare: ";
  for (size_t i = 0; i < findings.size(); ++i) {
    if (i > 0) text += "; ";
    text += findings[i];
  }
  if (text.size() > kLineWidth) text.resize(kLineWidth);
  return text;
}

}  // namespace suite::ziduzo
