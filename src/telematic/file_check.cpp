#include "telematic/file_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "ledger/fiscal_code.h"
#include "runtime/basic/text.h"

namespace suite::telematic {
namespace {

constexpr std::size_t kControl = 1898;  // positions from 1
constexpr std::size_t kReadChunk = 64 * 1024;

struct Field {
  std::size_t first;  // from 1
  std::size_t width;
};
constexpr Field kSupplierCode = {23, 16};
constexpr Field kTaxpayerCode = {2, 16};
constexpr Field kTaxYear = {195, 4};
constexpr Field kBCount = {16, 9};

std::string_view At(std::string_view record, Field f) {
  if (record.size() < f.first - 1 + f.width) return {};
  return record.substr(f.first - 1, f.width);
}

std::string Line(std::size_t record, std::string_view text) {
  return "record " + std::to_string(record) + ": " + std::string(text);
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool Printable(unsigned char c) { return c >= 32 && c <= 126; }

// A record type as the user can read it: the character, or its code.
std::string TypeText(char type) {
  const auto c = static_cast<unsigned char>(type);
  if (Printable(c)) return std::string("\"") + type + "\"";
  return "(codice " + std::to_string(c) + ")";
}

// The records of the input: the bytes up to and including the next LF, at
// most kRecordLength of them.
class RecordReader {
 public:
  explicit RecordReader(const ByteSource& source) : source_(source), buffer_(kReadChunk) {}

  // The next record into `record`; false at the end of the input. `cut` is
  // set when the record has no LF in its first kRecordLength bytes and more
  // bytes follow.
  bool Next(std::string& record, bool& cut) {
    record.clear();
    cut = false;
    while (record.size() < kRecordLength) {
      if (pos_ == end_ && !Fill()) return !record.empty();
      const std::size_t want = std::min(end_ - pos_, kRecordLength - record.size());
      const char* from = buffer_.data() + pos_;
      const void* lf = std::memchr(from, '\n', want);
      const std::size_t take =
          lf == nullptr ? want : static_cast<std::size_t>(static_cast<const char*>(lf) - from) + 1;
      record.append(from, take);
      pos_ += take;
      if (lf != nullptr) return true;
    }
    cut = pos_ < end_ || Fill();
    return true;
  }

 private:
  bool Fill() {
    if (at_end_) return false;
    pos_ = 0;
    end_ = source_(buffer_.data(), buffer_.size());
    at_end_ = end_ == 0;
    return !at_end_;
  }

  const ByteSource& source_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0, end_ = 0;
  bool at_end_ = false;
};

// A taxpayer's code (trimmed, in upper case) and the tax year as written.
using TaxpayerYear = std::array<char, 20>;
struct TaxpayerYearHash {
  std::size_t operator()(const TaxpayerYear& key) const {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<std::size_t>(h);
  }
};

class Checker {
 public:
  explicit Checker(const ClassifiedSink& report) : report_(report) {}

  // One record, `last` when no record follows it.
  void Record(std::string_view r, bool last) {
    const std::size_t n = ++records_;
    if (r.size() < 2 || r.substr(r.size() - 2) != "\r\n") Damage(n, "non termina con CR LF");
    if (r.size() != kRecordLength)
      Damage(n, "lunghezza " + std::to_string(r.size()) + " invece di " +
                    std::to_string(kRecordLength));
    if (r.size() < kControl || r[kControl - 1] != 'A')
      Damage(n, "manca il carattere di controllo \"A\" in posizione 1898");

    const char type = r.empty() ? ' ' : r[0];
    const char expected = n == 1 ? 'A' : last ? 'Z' : 'B';
    if (type != expected)
      Damage(n, "record di tipo " + TypeText(type) + " invece di \"" + expected + "\"");
    if (type == 'A') CheckCode(n, r, kSupplierCode, "codice fiscale del fornitore");
    if (type == 'B') {
      ++b_count_;
      CheckCode(n, r, kTaxpayerCode, "codice fiscale del contribuente");
    }
    CheckCharacters(n, r);
    if (type == 'B') CheckRepeat(n, r);
    if (last) last_ = r;
  }

  // The record that could not be told from the next; the check ends.
  void Cut(std::string_view r) {
    Record(r, false);
    Damage(records_, "nessun fine riga nei primi " + std::to_string(kRecordLength) +
                         " caratteri: i record seguenti non si possono separare, controllo "
                         "interrotto");
  }

  void Finish() {
    if (records_ == 0) {
      Damage(0, "file vuoto");
      return;
    }
    if (b_count_ == 0) Damage(0, "nessun record di tipo \"B\"");
    if (!last_.empty() && last_[0] == 'Z') {
      const std::string_view count = At(last_, kBCount);
      if (!AllDigits(count) || std::stoul(std::string(count)) != b_count_)
        Damage(records_, "il record Z conta \"" + std::string(count) +
                             "\" record B, il file ne contiene " + std::to_string(b_count_));
    }
  }

  std::size_t Reported() const { return reported_; }

 private:
  void Report(std::size_t record, std::string_view text, ProblemKind kind = ProblemKind::kContent) {
    ++reported_;
    report_(kind, Line(record, text));
  }
  void Damage(std::size_t record, std::string_view text) {
    Report(record, text, ProblemKind::kDamage);
  }

  void CheckCode(std::size_t n, std::string_view r, Field f, std::string_view what) {
    const std::string code(basic::WithoutOuterBlanks(At(r, f)));
    const ledger::CodeFault fault = ledger::TaxCodeFault(code);
    if (code.empty())
      Report(n, std::string(what) + " mancante");
    else if (fault == ledger::CodeFault::kOffice)
      Report(n, std::string(what) + ": " + ledger::OfficeFaultText(code));
    else if (fault != ledger::CodeFault::kNone)
      Report(n, std::string(what) + " errato: " + code);
  }

  // Everything before the line end: CR LF, or what is left of it in a
  // record whose line end is wrong (already reported).
  void CheckCharacters(std::size_t n, std::string_view r) {
    if (!r.empty() && r.back() == '\n') r.remove_suffix(1);
    if (!r.empty() && r.back() == '\r') r.remove_suffix(1);
    // Nearly every record is clean: one pass the compiler can widen says
    // so, and only a record that is not is looked at byte by byte.
    unsigned char refused = 0;
    for (const char ch : r) {
      const auto c = static_cast<unsigned char>(ch);
      refused |= static_cast<unsigned char>(static_cast<unsigned char>(c - 32) > 94) |
                 static_cast<unsigned char>(static_cast<unsigned char>(c - 'a') < 26);
    }
    if (refused == 0) return;
    // A record that is not clean is counted in one more such pass, and
    // searched for its first faults only where it has them.
    // Counted a byte wide, 255 bytes at a time, so that the pass stays
    // as wide as the first.
    std::size_t lower = 0, other = 0;
    for (std::size_t at = 0; at < r.size(); at += 255) {
      unsigned char chunk_lower = 0, chunk_other = 0;
      for (const char ch : r.substr(at, 255)) {
        const auto c = static_cast<unsigned char>(ch);
        const auto is_lower = static_cast<unsigned char>(static_cast<unsigned char>(c - 'a') < 26);
        const auto refused_here =
            static_cast<unsigned char>(static_cast<unsigned char>(c - 32) > 94);
        chunk_lower = static_cast<unsigned char>(chunk_lower + is_lower);
        chunk_other = static_cast<unsigned char>(chunk_other + (refused_here & (is_lower ^ 1)));
      }
      lower += chunk_lower;
      other += chunk_other;
    }
    const auto first = [&](auto&& fault) {
      return static_cast<std::size_t>(std::find_if(r.begin(), r.end(), fault) - r.begin()) + 1;
    };
    const std::size_t first_lower =
        lower == 0 ? 0 : first([](char c) { return c >= 'a' && c <= 'z'; });
    const std::size_t first_other =
        other == 0 ? 0 : first([](char ch) { return !Printable(static_cast<unsigned char>(ch)); });
    if (lower != 0)
      Report(n, "lettere minuscole: " + std::to_string(lower) + ", la prima in posizione " +
                    std::to_string(first_lower));
    if (other != 0)
      Report(n, "caratteri fuori dall'ASCII stampabile: " + std::to_string(other) +
                    ", il primo in posizione " + std::to_string(first_other) + " (codice " +
                    std::to_string(static_cast<unsigned char>(r[first_other - 1])) + ")");
  }

  // A record without a taxpayer's code is told of by CheckCode; there is
  // nothing to repeat.
  void CheckRepeat(std::size_t n, std::string_view r) {
    const std::string code = basic::UpperCase(basic::WithoutOuterBlanks(At(r, kTaxpayerCode)));
    if (code.empty()) return;
    const std::string_view year = At(r, kTaxYear);
    TaxpayerYear key;
    key.fill(' ');
    std::copy_n(code.begin(), std::min(code.size(), kTaxpayerCode.width), key.begin());
    std::copy(year.begin(), year.end(), key.begin() + kTaxpayerCode.width);
    const auto [first, inserted] = seen_.try_emplace(key, n);
    if (inserted) return;
    Report(n, "comunicazione ripetuta: codice fiscale " + code + ", anno \"" + std::string(year) +
                  "\", come il record " + std::to_string(first->second));
  }

  const ClassifiedSink& report_;
  std::size_t records_ = 0, b_count_ = 0, reported_ = 0;
  std::string last_;
  std::unordered_map<TaxpayerYear, std::size_t, TaxpayerYearHash> seen_;
};

}  // namespace

std::size_t CheckTelematicRecords(const ByteSource& source, const ProblemSink& report) {
  return CheckTelematicRecords(source, [&](ProblemKind, const std::string& line) { report(line); });
}

std::size_t CheckTelematicRecords(const ByteSource& source, const ClassifiedSink& report) {
  RecordReader reader(source);
  Checker checker(report);
  // A record is checked once the next one is read: only then is it known
  // whether it is the last.
  std::string held, next;
  bool cut = false;
  bool have = reader.Next(held, cut);
  while (have) {
    if (cut) {
      checker.Cut(held);
      return checker.Reported();
    }
    bool next_cut = false;
    const bool more = reader.Next(next, next_cut);
    checker.Record(held, !more);
    held.swap(next);
    cut = next_cut;
    have = more;
  }
  checker.Finish();
  return checker.Reported();
}

std::vector<std::string> CheckTelematicFile(std::string_view bytes) {
  std::size_t at = 0;
  const ByteSource source = [&](char* buffer, std::size_t size) {
    const std::size_t n = std::min(size, bytes.size() - at);
    if (n != 0) std::memcpy(buffer, bytes.data() + at, n);
    at += n;
    return n;
  };
  std::vector<std::string> out;
  CheckTelematicRecords(source, [&](const std::string& line) { out.push_back(line); });
  return out;
}

}  // namespace suite::telematic
