#include "shared/block_check.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "runtime/basic/cp437.h"
#include "runtime/handover/block_file.h"

namespace suite::shared {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int Number(const std::string& text, std::size_t at, std::size_t length) {
  int value = 0;
  for (std::size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
  return value;
}

bool IsWorkDate(const std::string& date) {
  if (date.size() != 10) return false;
  const char separator = date[2];
  if ((separator != '-' && separator != '/') || date[5] != separator) return false;
  for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (!IsDigit(date[i])) return false;
  const int month = Number(date, 0, 2);
  const int day = Number(date, 3, 2);
  const int year = Number(date, 6, 4);
  if (month < 1 || month > 12 || day < 1 || year < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsCompanyCode(const std::string& code) {
  if (code.empty() || code.size() > 4) return false;
  for (char c : code)
    if (!IsDigit(c) && !IsLetter(c)) return false;
  return true;
}

}  // namespace

std::string ShownValue(const std::string& value) {
  std::string plain;
  for (char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      plain += hex;
    } else {
      plain += basic::Cp437ToUtf8(std::string(1, c));
    }
  }
  return plain;
}

std::string BlockFileFault(const handover::ChainEnvironment& chain, Program program) {
  if (!TraitsOf(program).checks_block || !chain.block_path) return {};
  std::error_code ec;
  // An error asking (a folder that cannot be searched) is left to the
  // reader, which has read the file already and said why it could not.
  if (std::filesystem::exists(*chain.block_path, ec) || ec) return {};
  return handover::MissingBlockFileText(*chain.block_path) + " (lo indica SUITE_BLOCK)";
}

std::string SharedBlockFault(const handover::SharedBlock& block, Program program) {
  if (!TraitsOf(program).checks_block) return {};
  const std::string& drive = block.data_drive;
  if (drive.size() != 1 || !IsLetter(drive[0]))
    return "blocco condiviso non valido: DataDrive \"" + ShownValue(drive) +
           "\" deve essere una lettera da A a Z";
  if (!IsCompanyCode(block.company_code))
    return "blocco condiviso non valido: CompanyCode \"" + ShownValue(block.company_code) +
           "\" deve essere da 1 a 4 lettere o cifre";
  if (!IsWorkDate(block.work_date))
    return "blocco condiviso non valido: WorkDate \"" + ShownValue(block.work_date) +
           "\" deve essere una data valida nella forma MM-GG-AAAA";
  return {};
}

}  // namespace suite::shared
