// arcfix run from a script: one command of the command line
// (command_line.h) carried out without a screen.
//
// RunScript builds its own runtime: drives from SUITE_DRIVE_X, the shared
// block from SUITE_BLOCK (when set), then the options of the command line
// over it. It is always headless, whatever SUITE_KEYS says, and never
// starts another program.
//
// RunScriptIn, on a runtime given, in this order:
//  1. ProgramStart as ARCFIX, but with no error trap: a failure is reported
//     and ends the command, there is nobody to answer an error box.
//  2. TemplatePath from the path file (PathFile mode 1), and the starting
//     drive and directory remembered (WorkDirToggle).
//  3. LAYOUT loaded into slot 1; a layout that does not load is a failure.
//     Export loads it for reading alone (ArchiveLibrary::SetReadOnly): the
//     data file and its index are only read, never created or written, and
//     other workstations that deny writing do not stop it; a data file or
//     an index that is not there is a failure that names it.
//  4. The command (command_line.h); nothing is written before every item
//     of the command line has been checked (record number, fields, values).
//     A change is one change of the archive (arcfix_archives.h
//     ChangeArchive): on a table the passes hold, a pass holding it or the
//     company tables program editing it makes the command fail with
//     nothing written.
//  5. "K\0" and every file closed.
// Whatever would wait for a key (the box that says another workstation
// holds the archive) ends the command as a failure with the box's text.
// Texts go out in UTF-8; messages start with "arcfix: ".
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "runtime/core/runtime.h"
#include "suite/arcfix/command_line.h"

namespace suite::arcfix {

int RunScript(const CommandLine& line, std::ostream& out, std::ostream& err);

int RunScriptIn(core::Runtime& rt, const CommandLine& line, std::ostream& out, std::ostream& err);

// The options of the command line over the block (see --help).
void ApplyOptions(const CommandLine& line, handover::SharedBlock& block);

}  // namespace suite::arcfix
