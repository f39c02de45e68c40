// The shared-block file: how SharedBlock travels from one program to the
// next (SUITE_BLOCK names it).
//
// Format. UTF-8 text, one member per line, each line `Name=value` followed
// by LF (0x0A):
//   - Name is a member name below, for an array element `Name(i)` with i in
//     plain decimal. The name ends at the first "="; the value is the rest
//     of the line and may itself hold "=".
//   - A text value is the member's code page 437 bytes, each written as:
//       0x5C (backslash)      -> `\\`
//       0x00..0x1F            -> `\xNN`, NN two upper-case hex digits
//       any other byte        -> its character in UTF-8 (0x85 -> "à")
//     On reading, `\xNN` takes either case and any byte; a raw byte below
//     0x20 (a tab, a CR of a CR LF line end) is refused rather than taken
//     into the value.
//   - A number is plain decimal: an int16 as `-?[0-9]+` in -32768..32767, a
//     single (CurrencyRate) in its shortest form that reads back to the same
//     float ("1936.27", "1e-05").
//
// Order. The writer writes every member, empty or zero ones too, in this
// order (arrays from the first index to the last):
//   DataDrive CompanyCode WorkDate WorkstationNo ProgramName
//   NextProgramParam ArcFixFlag PendingInput PrinterCode CurrentPrinter
//   PrinterWidth(0..8) PrinterPageLength(0..8) Colour(0..15)
//   HeaderTexts(0..8) LastErrorText ScreenRows CompanyData(0..30)
//   CurrencyRate(g) CurrencyRounding(g) CurrencyDecimals(g) for g = 1, 2, 3
//   HelpContext HelpStep AmountFormat AmountSeparator1 AmountSeparator2
//   PrintCtlLineStart PrintCtlTitleOn PrintCtlTitleOff PrintCtlRuleStart
//   ExitSummary
// The reader takes lines in any order; a member without a line is empty or
// zero. So a file this writer wrote reads and rewrites byte for byte.
//
// Errors. An unknown name, a line without "=", an array name without an
// index (or a plain one with an index), an index out of range, a member
// given twice, a bad escape, text that is not UTF-8 or has no code page 437
// byte, and a number that does not read are each a BlockFileError naming
// the line. The final LF may be missing; an empty line (one left by a hand
// edit, say) is passed over. The messages are for the user, in Italian.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/handover/shared_block.h"

namespace suite::handover {

// A block file that cannot be read or does not parse; what() is the
// message for the user (UTF-8). From ReadBlockFile it names the file and
// the line: "il file del blocco condiviso F, riga N: nome sconosciuto
// \"Foo\"". Programs print it and exit with a non-zero status: without its
// block a program cannot start.
class BlockFileError : public std::runtime_error {
 public:
  BlockFileError(const std::string& message, int line) : std::runtime_error(message), line_(line) {}
  int line() const { return line_; }  // 1-based; 0 when not about a line

 private:
  int line_;
};

// The file text of a block.
std::string FormatBlock(const SharedBlock& block);

// The block a file text describes. An error's line() is the line, its
// what() the reason alone ("nome sconosciuto \"Foo\""), for the caller to
// say where the text came from.
SharedBlock ParseBlock(std::string_view text);

// The largest block file a program reads. A block the menu writes is a few
// kilobytes; anything near this is not a block, and reading is bounded so
// that /dev/zero or an endless pipe given as SUITE_BLOCK ends at once.
inline constexpr std::size_t kMaxBlockFileBytes = std::size_t{1} << 20;

// "manca il file del blocco condiviso PATH": the message for a block file
// that is not there.
std::string MissingBlockFileText(const std::filesystem::path& path);

// Reads and parses the file. A missing, unreadable or too large file, or a
// bad line, is a BlockFileError naming the file:
//   manca il file del blocco condiviso PATH
//   il file del blocco condiviso PATH non si legge: è una cartella, non un file
//   il file del blocco condiviso PATH supera 1 MiB, la dimensione massima
//   il file del blocco condiviso PATH, riga N: <the reason>
// The host's reason is said in Italian for the errors a path meets
// (missing, not a folder, no permission, a folder, a link loop, a name too
// long, a disk error, too many files, no memory, no device).
SharedBlock ReadBlockFile(const std::filesystem::path& path);

// Writes the block atomically: into a temporary file in the same directory
// (mode 0600, the block is private to the session), flushed to disk, then
// renamed over `path`, so a crash leaves the old block or the new one and
// never half of one. A failure is the RuntimeError its host error maps to
// (runtime/dos/host_error.h: 61 disk full, 70 no permission, 53 or 76 for a
// missing folder...), with the old file intact and no temporary file left.
void WriteBlockFile(const std::filesystem::path& path, const SharedBlock& block);

}  // namespace suite::handover
