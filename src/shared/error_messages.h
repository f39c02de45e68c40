// The error box's message table: the message each program shows for a
// run-time error number.
//
// Every program carries the same full table (error_messages.cpp) with a
// few differences of its own, which are its row's `messages` in the program
// table (program_table.h), so a difference is data and never a branch:
//   - VATFILE and the suite's own RIRORUZ, ZIDUZO and ARCFIX: the full table.
//   - SETUPCO adds 99; DAVUZARE adds 97 and 99.
//   - VATCLOSE and VATCOMM show the out-of-paper text for 24 and 25, have
//     no text of their own for 19, 51, 62 and 67, and add 97 and 99.
// Every number the run time raises has a text in the full table
// (kRunTimeErrorNumbers, runtime/error.h), the ones BASIC left without one
// too: 6, 55, 75, 76 and the run time's own 77. A number without a text
// (97 or 99 in a program that gives none, a variant without a text) shows
// "Errore N." followed by the number as the number-to-text conversion
// writes it ("Errore N. 97", "Errore N.-1"). Every text fits the 38
// columns inside the box.
// 98 is "Errore su Indice " followed by the index error text of the failed
// rebuild, in every program. 96, an archive cut short of its records, is
// the data file's name (the error's index text) followed by
// " Incompleto: Usare ARCFIX".
//
// Texts are code page 437 ("Gi\x85" is "Già").
#pragma once

#include <string>
#include <string_view>

#include "shared/program_table.h"

namespace suite::shared {

// The message `program` shows for error `number`. `index_error_text` is the
// failure's own (RuntimeError::index_text); it only completes the message
// of 98.
std::string ErrorMessage(Program program, int number, std::string_view index_error_text);

}  // namespace suite::shared
