// The check of a finished telematic file (vatfile --check FILE).
//
// The file is a sequence of records, each ending in CR LF. A record is
// sound when it is kRecordLength bytes long with CR LF at 1899-1900, "A"
// at 1898 and its type at 1, and holds nothing but printable ASCII (32 to
// 126) without lower-case letters before its CR LF, as the authority
// takes it; the file when its first record is "A", its last "Z", every one
// between (at least one) "B", the count of record Z (16-24) equals the B
// records, and no two B records are for the same taxpayer (2-17) and tax
// year (195-198): one communication per taxpayer and year. The fiscal
// codes at the positions the published layout fixes are checked by their
// check character: the supplier's in record A (23-38) and the taxpayer's
// in every B (2-17); an 11-digit one whose tax office the authority does
// not issue is named by its office. The software producer's code (B 74-89)
// is a constant of the program and is not checked.
//
// Each problem is one line, "record N: ..." (N from 1; 0 for the file as
// a whole), in Italian for the user, ASCII only; no lines means the file is
// sound.
//
// A problem is damage when the file is not a sequence of records of the
// layout that VATFILE can add to: a record's length, its CR LF or its
// control character, a record cut off from the next, the types out of
// their order A, B..., Z, the count of record Z, a file without records
// or without B. The B records of such a file cannot be counted from its
// length, and one added would take the place of what is there. The other
// problems (fiscal codes, characters, repeats) are in what the records
// hold: the records themselves are whole.
//
// The records are read one at a time: a record is the bytes up to and
// including its LF. A record that has no LF in its first kRecordLength
// bytes and is not the end of the file cannot be told from the ones after
// it: its first kRecordLength bytes are checked, a line says so, and the
// check stops there, without the checks of the file as a whole. So an
// input without line ends (a file of zero bytes, however large) ends after
// one record, and memory holds two records and, for the repeat check, one
// entry per B record with a taxpayer's code (tens of bytes each) whatever
// the size of the file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace suite::telematic {

inline constexpr std::size_t kRecordLength = 1900;

// Fills up to `size` bytes of `buffer` with the next bytes of the file and
// returns how many; 0 at its end. A failure to read is the source's to
// raise: the check lets it through.
using ByteSource = std::function<std::size_t(char* buffer, std::size_t size)>;
// Takes one problem line as soon as it is found.
using ProblemSink = std::function<void(const std::string& line)>;

enum class ProblemKind {
  kDamage,   // the records themselves
  kContent,  // what whole records hold
};
// The same with the kind of the problem.
using ClassifiedSink = std::function<void(ProblemKind kind, const std::string& line)>;

// Checks the file `source` gives, record by record; returns the number of
// problem lines given to `report`.
std::size_t CheckTelematicRecords(const ByteSource& source, const ProblemSink& report);
std::size_t CheckTelematicRecords(const ByteSource& source, const ClassifiedSink& report);

// The same over a file held in memory; the problem lines in order.
std::vector<std::string> CheckTelematicFile(std::string_view bytes);

}  // namespace suite::telematic
