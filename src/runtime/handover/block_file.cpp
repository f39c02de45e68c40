#include "runtime/handover/block_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/basic/cp437.h"
#include "runtime/basic/limited_read.h"
#include "runtime/dos/host_error.h"

namespace suite::handover {
namespace {

constexpr int kScalar = -1;  // index of a member that is not an array

// Calls visit(name, index, field) for every member in file order. One list
// serves the writer (const block) and the reader, so the two cannot drift.
template <typename Block, typename Visit>
void VisitMembers(Block& b, Visit&& visit) {
  auto each = [&](const char* name, auto& array) {
    for (size_t i = 0; i < array.size(); ++i) visit(name, static_cast<int>(i), array[i]);
  };
  visit("DataDrive", kScalar, b.data_drive);
  visit("CompanyCode", kScalar, b.company_code);
  visit("WorkDate", kScalar, b.work_date);
  visit("WorkstationNo", kScalar, b.workstation_no);
  visit("ProgramName", kScalar, b.program_name);
  visit("NextProgramParam", kScalar, b.next_program_param);
  visit("ArcFixFlag", kScalar, b.arc_fix_flag);
  visit("PendingInput", kScalar, b.pending_input);
  visit("PrinterCode", kScalar, b.printer_code);
  visit("CurrentPrinter", kScalar, b.current_printer);
  each("PrinterWidth", b.printer_width);
  each("PrinterPageLength", b.printer_page_length);
  each("Colour", b.colour);
  each("HeaderTexts", b.header_texts);
  visit("LastErrorText", kScalar, b.last_error_text);
  visit("ScreenRows", kScalar, b.screen_rows);
  each("CompanyData", b.company_data);
  for (int g = 1; g <= SharedBlock::kCurrencyGroups; ++g) {
    auto& group = b.currency[static_cast<size_t>(g - 1)];
    visit("CurrencyRate", g, group.rate);
    visit("CurrencyRounding", g, group.rounding);
    visit("CurrencyDecimals", g, group.decimals);
  }
  visit("HelpContext", kScalar, b.help_context);
  visit("HelpStep", kScalar, b.help_step);
  visit("AmountFormat", kScalar, b.amount_format);
  visit("AmountSeparator1", kScalar, b.amount_separator1);
  visit("AmountSeparator2", kScalar, b.amount_separator2);
  visit("PrintCtlLineStart", kScalar, b.print_ctl_line_start);
  visit("PrintCtlTitleOn", kScalar, b.print_ctl_title_on);
  visit("PrintCtlTitleOff", kScalar, b.print_ctl_title_off);
  visit("PrintCtlRuleStart", kScalar, b.print_ctl_rule_start);
  visit("ExitSummary", kScalar, b.exit_summary);
}

// ---- values ---------------------------------------------------------------

void AppendText(std::string& out, std::string_view cp437) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : cp437) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      out += "\\\\";
    } else if (byte < 0x20) {
      out += "\\x";
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    } else {
      basic::AppendUtf8(out, basic::Cp437ToUnicode(byte));
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Hex2(unsigned value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X", value & 0xFFu);
  return buf;
}

// Decodes a text value into code page 437. Returns an error message, empty
// when the value is good.
std::string DecodeText(std::string_view v, std::string& out) {
  size_t pos = 0;
  while (pos < v.size()) {
    const auto c = static_cast<unsigned char>(v[pos]);
    if (c == '\\') {
      if (pos + 1 < v.size() && v[pos + 1] == '\\') {
        out.push_back('\\');
        pos += 2;
        continue;
      }
      if (pos + 3 < v.size() && v[pos + 1] == 'x' && HexDigit(v[pos + 2]) >= 0 &&
          HexDigit(v[pos + 3]) >= 0) {
        out.push_back(static_cast<char>(HexDigit(v[pos + 2]) * 16 + HexDigit(v[pos + 3])));
        pos += 4;
        continue;
      }
      return "sequenza \"" + std::string(v.substr(pos, 4)) +
             "\" non valida (la barra rovescia si scrive \\\\, un byte di controllo \\xNN)";
    }
    if (c < 0x20)
      return "byte di controllo 0x" + Hex2(c) + " nel valore (si scrive \\x" + Hex2(c) + ")";
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++pos;
      continue;
    }
    const size_t start = pos;
    const char32_t ch = basic::DecodeUtf8(v, pos);
    if (ch == 0xFFFD && v.substr(start, pos - start) != "\xEF\xBF\xBD")
      return "il valore non è UTF-8 valido";
    const int byte = basic::UnicodeToCp437(ch);
    if (byte < 0) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(ch));
      return std::string("il carattere ") + buf + " non ha un byte nella code page 437";
    }
    out.push_back(static_cast<char>(byte));
  }
  return {};
}

std::string DecodeValue(std::string_view v, std::string& field) { return DecodeText(v, field); }

std::string DecodeValue(std::string_view v, std::int16_t& field) {
  int value = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  if (v.empty() || ec != std::errc{} || end != v.data() + v.size() || value < INT16_MIN ||
      value > INT16_MAX)
    return "\"" + std::string(v) + "\" non è un numero intero da -32768 a 32767";
  field = static_cast<std::int16_t>(value);
  return {};
}

std::string DecodeValue(std::string_view v, float& field) {
  float value = 0.0f;
  const auto [end, ec] =
      std::from_chars(v.data(), v.data() + v.size(), value, std::chars_format::general);
  if (v.empty() || ec != std::errc{} || end != v.data() + v.size())
    return "\"" + std::string(v) + "\" non è un numero";
  field = value;
  return {};
}

void AppendValue(std::string& out, const std::string& field) { AppendText(out, field); }

void AppendValue(std::string& out, std::int16_t field) { out += std::to_string(field); }

void AppendValue(std::string& out, float field) {
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, field);  // shortest round trip
  out.append(buf, result.ptr);
}

// ---- reader ---------------------------------------------------------------

using FieldRef = std::variant<std::string*, std::int16_t*, float*>;

struct MemberInfo {
  int first = 0;  // kScalar for a plain member
  int last = 0;
};

// Where each line of a file goes, built once per parse from the same member
// list the writer uses.
class MemberTable {
 public:
  explicit MemberTable(SharedBlock& block) {
    VisitMembers(block, [&](const char* name, int index, auto& field) {
      auto [it, fresh] = members_.try_emplace(name, MemberInfo{index, index});
      if (!fresh) it->second.last = index;
      slots_.emplace(std::pair<std::string, int>(name, index), refs_.size());
      refs_.push_back(FieldRef(&field));
    });
    seen_.assign(refs_.size(), false);
  }

  // Parses "Name" or "Name(i)"; returns an error message or empty text and
  // the slot of the member.
  std::string Find(std::string_view key, size_t& slot) {
    std::string_view name = key;
    int index = kScalar;
    const size_t open = key.find('(');
    if (open != std::string_view::npos) {
      name = key.substr(0, open);
      const std::string_view digits = key.substr(open + 1);
      if (digits.size() < 2 || digits.back() != ')')
        return "indice non valido in \"" + std::string(key) + "\"";
      const auto text = digits.substr(0, digits.size() - 1);
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
      if (text.empty() || text[0] == '-' || ec != std::errc{} || end != text.data() + text.size())
        return "indice non valido in \"" + std::string(key) + "\"";
    }
    const auto member = members_.find(std::string(name));
    if (member == members_.end()) return "nome sconosciuto \"" + std::string(name) + "\"";
    const MemberInfo& info = member->second;
    if (info.first == kScalar && index != kScalar) return std::string(name) + " non ha indice";
    if (info.first != kScalar && index == kScalar)
      return std::string(name) + " vuole un indice (" + std::string(name) + "(" +
             std::to_string(info.first) + ".." + std::to_string(info.last) + "))";
    if (index != kScalar && (index < info.first || index > info.last))
      return "indice " + std::to_string(index) + " fuori da " + std::to_string(info.first) + ".." +
             std::to_string(info.last) + " per " + std::string(name);
    slot = slots_.at(std::pair<std::string, int>(std::string(name), index));
    if (seen_[slot]) return std::string(key) + " dato due volte";
    seen_[slot] = true;
    return {};
  }

  FieldRef Ref(size_t slot) const { return refs_[slot]; }

 private:
  std::map<std::string, MemberInfo, std::less<>> members_;
  std::map<std::pair<std::string, int>, size_t> slots_;
  std::vector<FieldRef> refs_;
  std::vector<bool> seen_;
};

[[noreturn]] void LineError(int line, const std::string& what) { throw BlockFileError(what, line); }

// Why a file would not read, in the users' words; the host's own text only
// for what a block file hardly ever meets.
std::string ReadFailureText(int err) {
  switch (err) {
    case ENOENT:
      return "non esiste";
    case ENOTDIR:
      return "una parte del percorso non è una cartella";
    case EACCES:
    case EPERM:
      return "permesso negato";
    case EISDIR:
      return "è una cartella, non un file";
    case ELOOP:
      return "troppi collegamenti simbolici nel percorso";
    case ENAMETOOLONG:
      return "nome troppo lungo";
    case EIO:
      return "errore di lettura sul disco";
    case EMFILE:
    case ENFILE:
      return "troppi file aperti";
    case ENOMEM:
      return "memoria insufficiente";
    case ENXIO:
    case ENODEV:
      return "dispositivo non disponibile";
    default:
      return std::string("errore del sistema: ") + std::strerror(err);
  }
}

}  // namespace

std::string FormatBlock(const SharedBlock& block) {
  std::string out;
  VisitMembers(block, [&](const char* name, int index, const auto& field) {
    out += name;
    if (index != kScalar) out += "(" + std::to_string(index) + ")";
    out += '=';
    AppendValue(out, field);
    out += '\n';
  });
  return out;
}

SharedBlock ParseBlock(std::string_view text) {
  SharedBlock block{};
  MemberTable table(block);
  int line_no = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    ++line_no;
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty()) continue;

    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) LineError(line_no, "manca \"=\" (le righe sono Nome=valore)");
    size_t slot = 0;
    std::string error = table.Find(line.substr(0, eq), slot);
    if (error.empty()) {
      const std::string_view value = line.substr(eq + 1);
      error = std::visit([&](auto* field) { return DecodeValue(value, *field); }, table.Ref(slot));
    }
    if (!error.empty()) LineError(line_no, error);
  }
  return block;
}

std::string MissingBlockFileText(const std::filesystem::path& path) {
  return "manca il file del blocco condiviso " + path.string();
}

SharedBlock ReadBlockFile(const std::filesystem::path& path) {
  const std::string where = "il file del blocco condiviso " + path.string();
  basic::LimitedRead read = basic::ReadFileLimited(path.string(), kMaxBlockFileBytes);
  if (read.too_large)
    throw BlockFileError(
        where + " supera " + basic::SizeText(kMaxBlockFileBytes) + ", la dimensione massima", 0);
  if (read.error == ENOENT) throw BlockFileError(MissingBlockFileText(path), 0);
  if (read.error != 0)
    throw BlockFileError(where + " non si legge: " + ReadFailureText(read.error), 0);
  try {
    return ParseBlock(read.text);
  } catch (const BlockFileError& e) {
    throw BlockFileError(where + ", riga " + std::to_string(e.line()) + ": " + e.what(), e.line());
  }
}

void WriteBlockFile(const std::filesystem::path& path, const SharedBlock& block) {
  const std::string text = FormatBlock(block);
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
  std::string temp = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  const std::string what = "writing block file " + path.string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) dos::RaiseHostError(errno, what);

  auto fail = [&](int host_errno) {
    ::close(fd);
    ::unlink(temp.c_str());
    dos::RaiseHostError(host_errno, what);
  };
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) fail(errno);
  if (::close(fd) != 0) {
    const int saved = errno;
    ::unlink(temp.c_str());
    dos::RaiseHostError(saved, what);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(temp.c_str());
    dos::RaiseHostError(saved, what);
  }
}

}  // namespace suite::handover
