// Run-time failures.
//
// Every failure the run time reports is a RuntimeError carrying the BASIC
// error number the original run time would have raised. Programs catch it
// only in the error trap (src/shared), which shows the message for the
// number; they never look at errno or at host error texts. Host errors are
// turned into these numbers in exactly one place (dos/host_error.cpp).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace suite {

// The closed set of error numbers the run time and the programs raise.
enum ErrorNumber : int {
  kIllegalFunction = 5,     // illegal function call (bad argument)
  kOverflow = 6,            // overflow: a number outside its type's range
  kOutOfMemory = 7,         // out of memory
  kSubscriptRange = 9,      // subscript out of range
  kDivisionByZero = 11,     // division by zero
  kOutOfStringSpace = 14,   // out of string space
  kDeviceTimeout = 24,      // device timeout (printer off)
  kDeviceFault = 25,        // device fault
  kOutOfPaper = 27,         // out of paper
  kInternalError = 51,      // internal error of the run time
  kBadFileNumber = 52,      // file number not open or out of range
  kFileNotFound = 53,       // file, or program to start, not found
  kBadFileMode = 54,        // operation not allowed in the file's mode
  kFileAlreadyOpen = 55,    // opening a file number that is already open
  kDeviceIoError = 57,      // device input/output error
  kDiskFull = 61,           // disk full
  kInputPastEnd = 62,       // input past end of file
  kBadRecordNumber = 63,    // record number below 1 or too large
  kBadFileName = 64,        // bad file name (also: a name leaving its drive)
  kTooManyFiles = 67,       // too many files open
  kDeviceUnavailable = 68,  // device unavailable
  kPermissionDenied = 70,   // permission denied: file or record locked
  kDiskNotReady = 71,       // disk not ready (unmapped drive)
  kDiskMediaError = 72,     // disk media error
  kPathAccessError = 75,    // path/file access error
  kPathNotFound = 76,       // path not found
  // The run time's own: a drive or file the host keeps read-only. BASIC
  // folded it into 70, whose box waits for a lock that will never clear.
  kWriteProtected = 77,
  kIncompleteArchive = 96,  // program's own: a data file cut short of its records
  kTableCodeMissing = 97,   // program's own: a code missing from a table
  kIndexFailure = 98,       // program's own: index rebuild failed
  kAccountMissing = 99,     // program's own: an account missing
};

// Every number above that the run time and the shared library raise, in
// ascending order: the error box has a text for each (the full message
// table), which its test checks through this list. A number added to the
// enum goes here, or in kProgramErrorNumbers when only programs raise it.
inline constexpr ErrorNumber kRunTimeErrorNumbers[] = {
    kIllegalFunction,   kOverflow,         kOutOfMemory,       kSubscriptRange,  kDivisionByZero,
    kOutOfStringSpace,  kDeviceTimeout,    kDeviceFault,       kOutOfPaper,      kInternalError,
    kBadFileNumber,     kFileNotFound,     kBadFileMode,       kFileAlreadyOpen, kDeviceIoError,
    kDiskFull,          kInputPastEnd,     kBadRecordNumber,   kBadFileName,     kTooManyFiles,
    kDeviceUnavailable, kPermissionDenied, kDiskNotReady,      kDiskMediaError,  kPathAccessError,
    kPathNotFound,      kWriteProtected,   kIncompleteArchive, kIndexFailure,
};

// The numbers only programs raise: each program that raises one gives it
// its own text (its row of the program table).
inline constexpr ErrorNumber kProgramErrorNumbers[] = {kTableCodeMissing, kAccountMissing};

namespace error_detail {
template <std::size_t N>
constexpr bool Ascending(const ErrorNumber (&numbers)[N]) {
  for (std::size_t i = 1; i < N; ++i)
    if (numbers[i - 1] >= numbers[i]) return false;
  return true;
}
}  // namespace error_detail
static_assert(error_detail::Ascending(kRunTimeErrorNumbers), "each number once, in order");
static_assert(error_detail::Ascending(kProgramErrorNumbers), "each number once, in order");

// `index_text` names the index a failure is about, for the message that
// completes with it (98, "Errore su Indice " + the text; IndexErrorText in
// the library's words). It travels with the failure, so the box that shows
// the failure never reads it from anywhere else; it is empty for the rest.
// `file_text` likewise names the file a failure is about, as the user
// knows it ("VAL_BASE.INI"), where the statement that met it can say which
// (AboutFile); the box then names it. Empty: the box names none.
class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(int number, const std::string& detail = {}, std::string index_text = {})
      : std::runtime_error(detail.empty() ? "error " + std::to_string(number)
                                          : "error " + std::to_string(number) + ": " + detail),
        number_(number),
        index_text_(std::move(index_text)) {}
  int number() const { return number_; }
  const std::string& index_text() const { return index_text_; }
  const std::string& file_text() const { return file_text_; }

  // The same failure, about the file `file`.
  RuntimeError AboutFile(std::string file) const {
    RuntimeError about(*this);
    about.file_text_ = std::move(file);
    return about;
  }

 private:
  int number_;
  std::string index_text_;
  std::string file_text_;
};

[[noreturn]] inline void Raise(int number, const std::string& detail = {}) {
  throw RuntimeError(number, detail);
}

}  // namespace suite
