// VATFILE: one stored annual VAT communication turned into the telematic
// file (records A, B, Z of records.h, 1900 characters each in the shipped
// layouts), the communication then marked as transmitted.
//
// The run, in the frame of shared/frame.h with the archive library's
// start (ProgramName "VATFILE", ScreenRows 25, TemplatePath from the path
// file):
//  1. Title "  GENERAZIONE FILE COMUNICAZIONE IVA ANNUALE".
//  2. The working file left by an earlier run deleted: the bare name
//     "TELANN" + workstation number + ".TMP" (ledger/archive_names.h).
//  3. TEL-TAB.TRK into slot 4, VATCOMM.TRK into slot 5; the three TELANN
//     layouts read and checked (13, 51 and 6 fields, one record length,
//     text fields, the last two one and two characters wide, every one
//     naming the working file). A layout that is missing or wrong is named
//     in a message box and the run ends there, before anything is written.
//  4. The record number is the value of NextProgramParam: below 1 or past
//     the communication archive's records ends the run silently. No
//     settings record at all: "Nessun Intermediario/Fornitore in " + the
//     settings file's name in a message box, and the run ends.
//  5. The communication read; its field 27 selects the settings record:
//     not above 0 ends the run silently; past the table, a message box
//     names the file, the entry and how many the file holds ("F:TELTAB.SYS:
//     manca l'Intermediario/Fornitore 3" ...), and the run ends.
//  6. Row 8, column 20 "Intermediario/Fornitore: " + settings field 3;
//     row 10, column 20 "Directory: " + settings field 34.
//  7. Field 28 "1": "Attenzione! Dichiarazione già trasmessa." in a message
//     box (any key); the run goes on.
//  8. Row 12, column 20 "File generato:", the name edited at column 40 (30
//     characters, mixed case), proposed as "DA" + the last three characters
//     of "000" + CompanyData 1 + "-" + the year's last two + ".IVC"
//     (ledger/archive_names.h). Esc (or any key that leaves the field)
//     goes back to the form on the same record, as step 18 does, with
//     nothing written and nothing marked; an empty name is asked again,
//     the status row saying so.
//  9. Directory = settings field 34 right-trimmed, "\" added unless it ends
//     in one; the path = directory + name. The checks of data_checks.h:
//     problems are listed in a box, Enter goes on, Esc ends the run.
//     Then the lock of the file (vatfile_archives.h), held to the end of
//     the run: while another run holds it, the error box "Accesso Impedito
//     ... Attendere" tries again every 3 seconds (Esc ends the run) and the
//     status row names the file.
// 10. An existing file is checked first (file_check.h). One with damage
//     (records that cannot be counted: a length, a line end, a control
//     character, no Z, a count of Z that is not the B records') is named
//     in a message box with its first problems: S or s overwrites it
//     (deleted), N, n or Esc ends the run; other keys ask again. A sound
//     one: ChoiceBox "File: " + path + " già esistente" with
//     " Aggiungi la Dichiarazione al file" (copied to the working file) and
//     " Sovrascrivi file con dichiarazione" (deleted); Esc ends the run.
//     Before the copy for an append, the file's records (of TELANN-B.TRK's
//     length) are looked through for a B record with this taxpayer (field
//     2 as CompanyData 13 fills it) and this tax year (field 12), compared
//     trimmed and in upper case: one communication per taxpayer and year.
//     One is there: kRepeatText in a message box; S or s appends, N, n or
//     Esc ends the run with nothing written, other keys ask again.
// 11. A natural person (CompanyData 4 "S"): "Cognome:" at row 19 and
//     "Nome:" at row 21, column 20, edited at column 40 (24 and 20
//     characters) from the proposal of formatting.h; Esc ends the run.
// 12. Row 24, column 20 "Confermi (S/N) ? ": S or s goes on, N or n ends
//     the run; any other key (Esc too) is ignored and the question stays,
//     the status row naming the two answers.
// 13. TELANN-A/B/Z.TRK into slots 1, 2 and 3 (the working file opened).
// 14. B records already there = records of the working file - 2 (not below
//     0).
// 15. A written as record 1, the new B after the existing ones, Z after it
//     with the new count.
// 16. The working file closed and checked (file_check.h): damage (a
//     layout of another record length, a field moved) is named in a
//     message box with its first problems, the working file deleted, and
//     the run ends with the telematic file as it was and nothing marked.
//     Otherwise it is copied to the path, then deleted. The
//     copy goes to "TELANN<n>.NEW" in the output directory and replaces the
//     file only once it is whole, so a disk that fills up leaves the old
//     file as it was.
// 17. Field 28 set to "1", the communication written back.
// 18. NextProgramParam "VATCOMM.DBG\!NR" + the record number, exit to the
//     program the program table hands on to (ZIDUZO).
// Every file statement runs under the error trap; Esc in the error box
// ends the run as an abandon does (nothing marked). Ending the run:
// NextProgramParam empty, ProgramExit with no successor (the menu, or
// ARCFIX when ArcFixFlag is "S"). The screen's texts and the keys are in
// screen.h, the files in vatfile_archives.h.
#pragma once

#include "runtime/core/runtime.h"
#include "runtime/dos/host_files.h"

namespace suite::telematic {

// The body VATFILE runs in its frame; the host calls for deleting,
// testing and copying the telematic file go through `host`.
void RunVatFile(core::Runtime& rt, dos::HostFiles& host);
void RunVatFile(core::Runtime& rt);

// The executable's main: "vatfile" runs the program, "vatfile --check
// FILE" checks a telematic file (file_check.h) record by record and prints
// one line per problem as it is found; 0 when the file is sound, 1 when it
// is not, 2 with a message on standard error for a wrong command line or a
// FILE that is missing, unreadable, a directory or anything but a plain
// file (a device, a FIFO, a socket), or that fails to read part way.
int Main(int argc, char** argv);

}  // namespace suite::telematic
