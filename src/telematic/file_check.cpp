#include "telematic/file_check.h"

#include <cstddef>

#include "ledger/fiscal_code.h"
#include "runtime/basic/text.h"

namespace suite::telematic {
namespace {

constexpr std::size_t kControl = 1898;  // positions from 1

struct Field {
  std::size_t first;  // from 1
  std::size_t width;
};
constexpr Field kSupplierCode = {23, 16};
constexpr Field kTaxpayerCode = {2, 16};
constexpr Field kBCount = {16, 9};

std::string_view At(std::string_view record, Field f) {
  if (record.size() < f.first - 1 + f.width) return {};
  return record.substr(f.first - 1, f.width);
}

std::string Line(std::size_t record, std::string_view text) {
  return "record " + std::to_string(record) + ": " + std::string(text);
}

void CheckCode(std::vector<std::string>& out, std::size_t record, std::string_view record_text,
               Field f, std::string_view what) {
  const std::string code(basic::WithoutOuterBlanks(At(record_text, f)));
  const ledger::CodeFault fault = ledger::TaxCodeFault(code);
  if (code.empty())
    out.push_back(Line(record, std::string(what) + " mancante"));
  else if (fault == ledger::CodeFault::kOffice)
    out.push_back(Line(record, std::string(what) + ": " + ledger::OfficeFaultText(code)));
  else if (fault != ledger::CodeFault::kNone)
    out.push_back(Line(record, std::string(what) + " errato: " + code));
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::vector<std::string> CheckTelematicFile(std::string_view bytes) {
  std::vector<std::string> out;
  std::vector<std::string_view> records;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t lf = bytes.find('\n', at);
    const std::size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
    records.push_back(bytes.substr(at, end - at));
    at = end;
  }
  if (records.empty()) {
    out.push_back(Line(0, "file vuoto"));
    return out;
  }

  std::size_t b_count = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string_view r = records[i];
    const std::size_t n = i + 1;
    if (r.size() < 2 || r.substr(r.size() - 2) != "\r\n")
      out.push_back(Line(n, "non termina con CR LF"));
    if (r.size() != kRecordLength)
      out.push_back(Line(n, "lunghezza " + std::to_string(r.size()) + " invece di " +
                                std::to_string(kRecordLength)));
    if (r.size() < kControl || r[kControl - 1] != 'A')
      out.push_back(Line(n, "manca il carattere di controllo \"A\" in posizione 1898"));

    const char type = r.empty() ? ' ' : r[0];
    const char expected = i == 0 ? 'A' : i + 1 == records.size() ? 'Z' : 'B';
    if (type != expected)
      out.push_back(
          Line(n, std::string("record di tipo \"") + type + "\" invece di \"" + expected + "\""));
    if (type == 'A') CheckCode(out, n, r, kSupplierCode, "codice fiscale del fornitore");
    if (type == 'B') {
      ++b_count;
      CheckCode(out, n, r, kTaxpayerCode, "codice fiscale del contribuente");
    }
  }
  if (b_count == 0) out.push_back(Line(0, "nessun record di tipo \"B\""));

  const std::string_view last = records.back();
  if (!last.empty() && last[0] == 'Z') {
    const std::string_view count = At(last, kBCount);
    if (!AllDigits(count) || std::stoul(std::string(count)) != b_count)
      out.push_back(Line(records.size(), "il record Z conta \"" + std::string(count) +
                                             "\" record B, il file ne contiene " +
                                             std::to_string(b_count)));
  }
  return out;
}

}  // namespace suite::telematic
