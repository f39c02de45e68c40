// dbcmd: the index engine from the command line (see kHelp).
#include <iostream>
#include <string_view>

#include "runtime/dos/drives.h"
#include "runtime/error.h"
#include "runtime/index/engine.h"
#include "runtime/index/script.h"

namespace {

constexpr std::string_view kHelp = R"(usage: dbcmd [--cp437] < commands

Runs index engine commands, one per line of standard input, and prints
"status<TAB>number" for each. A line is a command text, optionally followed
by a TAB and the command's number going in (0 without). Empty lines and
lines starting with "#" are skipped. Names resolve on the DOS drives given
by SUITE_DRIVE_A .. SUITE_DRIVE_Z, as in the programs; an index NAME is the
file NAME.IDX (with NAME.IDX-lock beside it).

The number is printed in its shortest plain decimal form that reads back as
the same single-precision value (42, 0.5), without a leading blank.
Input is UTF-8 and is turned into code page 437; --cp437 passes the bytes
through unchanged.

Commands (h handle 1..99, k key number, keys joined by "\"):
  X\0                  start the engine: close everything
  K\0                  close every index
  O\name\h             open index name on handle h
  C\name\len\n\A\h     create the empty index of n keys (1..10) of len bytes
                       (1..250) and open it on h
  G\k\h\key            first entry of key k at or after key; number = record
                       status 0 equal, 15 a greater key, 13 none
  S\k\h\key            first entry of key k equal to key; number = record
  F\k\h                first entry of key k; number = record
  N\h                  next entry in the handle's current key
  P\h\k                previous entry in key k
  T\h                  number = count of records
  I\h\key1\key2...     add a new record; number = its record number
  R\k\rec\h\old\new    key k of record rec becomes new
  D\rec\Y\h\key1...    remove record rec, given all its keys
  Y\0                  a rebuild starts
  B\key1\key2...       add record 1, 2, 3 ... to the index last created by C
  W\1                  commit what C and the B lines built
  Y\3                  the rebuild is over

Statuses:
   0 done                        9 not an index of ours, or damaged
   1 bad command text           10 no such key (S, R, D)
   2 handle outside 1..99       11 past the last or first entry (N, P)
   3 handle not open            12 handle not positioned in its key (N, P)
   4 key number out of range    13 no key at or after the value (G, F)
   5 wrong number of keys       14 record number limit reached
   6 bad key length or count    15 next greater key found (G)
   7 name refused               16 B without an index created by C
   8 index file missing         17 file or disk failure

Example:
  printf 'C\\F:TEST\\8\\1\\A\\1\nI\\1\\ABC\nG\\1\\1\\AB\n' | SUITE_DRIVE_F=/tmp dbcmd
)";

}  // namespace

int main(int argc, char** argv) {
  suite::index::ScriptOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kHelp;
      return 0;
    }
    if (arg == "--cp437") {
      options.cp437_input = true;
      continue;
    }
    std::cerr << "dbcmd: unknown argument " << arg << " (dbcmd --help tells the usage)\n";
    return 2;
  }
  try {
    suite::dos::Drives drives = suite::dos::Drives::FromEnvironment();
    suite::index::Engine engine([&drives](std::string_view name, bool for_create) {
      return drives.Resolve(name, for_create);
    });
    return suite::index::RunScript(engine, std::cin, std::cout, std::cerr, options) == 0 ? 0 : 1;
  } catch (const suite::RuntimeError& e) {
    std::cerr << "dbcmd: " << e.what() << '\n';
    return 1;
  }
}
