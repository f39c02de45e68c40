// The check of the shared block a program receives, before it works on the
// company it names. The menu only ever writes a block that passes it; a
// block file written by hand, cut short or taken from elsewhere may not, and
// a program working on it would store a year of "bage" or clear the totals
// of a year that does not exist.
//
// The rules are the menu's own for its configuration:
//   - WorkDate: a date MM-DD-YYYY (or with "/"), month 1..12, a day of that
//     month, a year from 1;
//   - CompanyCode: 1 to 4 letters or digits;
//   - DataDrive: one letter, A to Z (either case).
// The menu, which writes the block itself, is not checked (its row of the
// program table has no `checks_block`).
#pragma once

#include <string>

#include "runtime/handover/chain.h"
#include "runtime/handover/shared_block.h"
#include "shared/program_table.h"

namespace suite::shared {

// Empty when the block will do for `program`, else the message for the
// user (UTF-8, every control byte of the block shown as \xNN).
std::string SharedBlockFault(const handover::SharedBlock& block, Program program);

// Empty when the block file SUITE_BLOCK names is there (or SUITE_BLOCK names
// none) or `program` does not check its block; else the message for the
// user. The menu starts a fresh session on a file not written yet; a
// program the menu starts needs the block it wrote, and a file that is not
// there (a name mistyped, a session's file deleted) is said as such rather
// than as the empty DataDrive it reads as.
std::string BlockFileFault(const handover::ChainEnvironment& chain, Program program);

// A value of the block as it may be shown on a terminal: code page 437 in
// UTF-8, control bytes and DEL as \xNN.
std::string ShownValue(const std::string& value);

}  // namespace suite::shared
