#include "suite/ziduzo/checks.h"

#include <string_view>
#include <utility>

#include "ledger/fiscal_code.h"
#include "runtime/basic/date.h"
#include "runtime/basic/text.h"

namespace suite::ziduzo {
namespace {

constexpr std::size_t kLineWidth = 80;
constexpr std::string_view kToCheck = "Registrata - da controllare: ";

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

// "Registrata - da controllare: " and the findings joined by "; ".
std::string Joined(const std::vector<std::string>& findings) {
  std::string text(kToCheck);
  for (size_t i = 0; i < findings.size(); ++i) {
    if (i > 0) text += "; ";
    text += findings[i];
  }
  return text;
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

  if (std::optional<std::string> refusal = EntryRefusal(record, settings))
    findings.push_back(std::move(*refusal));
  else if (!settings.records)
    findings.emplace_back("TEL-TAB assente: N. intermediario non controllato");
  return findings;
}

std::optional<std::string> EntryRefusal(const ledger::CommunicationRecord& record,
                                        const SettingsTable& settings) {
  const std::optional<long> entry = EntryNumber(Stored(record, 27));
  if (!entry) return "N. intermediario mancante";
  if (settings.records && *entry > *settings.records)
    return "N. intermediario " + std::to_string(*entry) + " oltre TEL-TAB (" +
           std::to_string(*settings.records) + ")";
  return std::nullopt;
}

std::string StatusText(const std::vector<std::string>& findings) {
  if (findings.empty()) return "Registrata.";
  if (const std::string all = Joined(findings); all.size() <= kLineWidth) return all;
  return std::string(kToCheck) + std::to_string(findings.size()) + " punti, elencati nel riquadro";
}

std::vector<std::string> FindingsBox(const std::vector<std::string>& findings) {
  if (findings.empty() || Joined(findings).size() <= kLineWidth) return {};
  std::vector<std::string> lines = {std::string(kToCheck.substr(0, kToCheck.size() - 1))};
  lines.insert(lines.end(), findings.begin(), findings.end());
  return lines;
}

}  // namespace suite::ziduzo
