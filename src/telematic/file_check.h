// The check of a finished telematic file (vatfile --check FILE).
//
// The file is a sequence of records, each ending in CR LF. A record is
// sound when it is kRecordLength bytes long with CR LF at 1899-1900, "A"
// at 1898 and its type at 1; the file when its first record is "A", its
// last "Z", every one between (at least one) "B", and the count of record
// Z (16-24) equals the B records. The fiscal codes at the positions the
// published layout fixes are checked by their check character: the
// supplier's in record A (23-38) and the taxpayer's in every B (2-17); an
// 11-digit one whose tax office the authority does not issue is named by
// its office. The software producer's code (B 74-89) is a constant of the
// program and is not checked.
//
// Each problem is one line, "record N: ..." (N from 1; 0 for the file as
// a whole), in Italian for the user; no lines means the file is sound.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace suite::telematic {

inline constexpr std::size_t kRecordLength = 1900;

std::vector<std::string> CheckTelematicFile(std::string_view bytes);

}  // namespace suite::telematic
