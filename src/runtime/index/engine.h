// The index engine behind DbCommand.
//
// Engine::Command runs one command text and returns its status (status.h),
// which the caller keeps as DbStatus. `number` is the command's number, in
// and out: a record number or a count where the table says so, otherwise
// left as it was (also on a failure). The engine never throws for a bad
// command, an unknown handle, a missing or foreign file or a name the
// resolver refuses: each is a status.
//
//   "X\0"                  start: every index closed, any rebuild forgotten
//   "K\0"                  close every index (what was written flushed)
//   "O\name\h"             open index `name` on handle h
//   "C\name\len\n\A\h"     create the empty index of n keys of len bytes on h
//   "G\k\h\key"            first entry of key k at or after key: 0 equal,
//                          15 a greater one, 13 none; number = its record
//   "S\k\h\key"            first entry of key k equal to key; number = record
//   "F\k\h"                first entry of key k (13 when empty)
//   "N\h"                  next entry in the handle's key; number = record
//   "P\h\k"                previous entry in key k; number = record
//   "T\h"                  number = count of records
//   "I\h\key1\key2..."     add a new record; number = its record number
//   "R\k\rec\h\old\new"    key k of record rec becomes new
//   "D\rec\Y\h\key1..."    remove record rec, given its keys
//   "B\key1\key2..."       add record 1, 2, 3 ... (call order) to the index
//                          most recently created with "C"; number = record
//   "Y\0"                  a rebuild starts
//   "W\1"                  commit what "C" and the "B"s built
//   "Y\3"                  the rebuild is over
//
// Handles are 1..99, each with its own position and its own key number
// (the last k used on it, which "N" steps in; moving to another key drops
// the position). An index holds 1..10 keys of 1..250 bytes. Key texts
// are blank-padded or cut to the key length and compare as bytes; equal
// keys keep record-number order. No case is changed: callers send keys in
// upper case. A key text may hold "\" only as the last field of "G" or
// "S"; elsewhere it separates fields, and a wrong number of fields is a
// failure, never a silent misreading.
//
// Record numbers: "I" gives one more than the highest the index ever held
// (kept in the file, so a removed record's number never comes back; the
// n-th record added to an empty index is n; the number passed in is not
// used). "C" starts again from 0. At most kMaxRecordNumber.
//
// Positions survive changes: a handle remembers the entry it is on, so
// "N" after that entry was removed (by any process) gives the one that
// follows it. "N" past the last entry, or "P" before the first, gives
// kEnd and leaves the handle just outside that end: "P" after falling off
// the end gives the last entry.
//
// Rebuilds: between "Y\0" and "W\1", "C" on an existing index of ours
// leaves its content in place (handles read it meanwhile) and "W\1"
// replaces it in one transaction, so a writer killed before that leaves
// the old index. "C" outside a rebuild empties or makes the index at
// once; "B"s after it are still committed at "W\1". "W\1" makes the index
// exactly what "C" and its "B"s describe (an "I" sent in between is lost).
// A build "W\1" could not commit (kDiskFull, kStoreFailure) is kept, so
// that "W\1" can be sent again; "K\0", "X\0", "Y\0" and "Y\3" forget
// builds not yet committed.
//
// On disk: commits are not flushed one by one (a killed process still
// leaves every index whole; only a crash of the machine can lose the last
// commits, and an index is rebuilt from its data file). An index is
// flushed after "W\1", at "K\0" and when its file closes, each time only
// when something was committed through it since the last flush: a program
// that only reads an index flushes nothing, and opens it read-only (it
// becomes writable at the first command that writes, handles keeping their
// positions).
//
// A full disk is kDiskFull wherever it is met: making the file or its
// lock file, or committing a change. The lock file's blocks are held on
// the disk before LMDB writes it through its map (index_file.h), so a full
// disk is a status, never a signal.
//
// Files: the index `name` (drive and directory allowed; any extension is
// dropped) is the file with the same base name and extension ".IDX",
// found through the resolver (index_file.h tells the rest). "C" notes in
// the file the base name it made it as; "O" refuses (kOtherFile) an index
// whose noted name is another, as when one index file was copied over
// another's. An index made before names were noted opens as it is. Several
// processes may use one index at once and see each other's commits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "runtime/dos/host_files.h"
#include "runtime/index/format.h"
#include "runtime/index/status.h"

namespace suite::index {

class FileRegistry;

inline constexpr int kMaxHandles = 99;

// The host path of a DOS file name; `for_create` when the file may be
// made. May throw suite::RuntimeError (64 for a name leaving its drive,
// 71 for an unmapped drive, 53 when it is not there).
using Resolver = std::function<std::filesystem::path(std::string_view dos_name, bool for_create)>;

struct EngineOptions {
  // Initial size of each file's map; it doubles whenever it fills up.
  size_t initial_map_bytes = size_t{256} << 20;
  // Engines of one process that may open the same files must share one
  // registry (see index_file.h); by default each engine has its own.
  std::shared_ptr<FileRegistry> files;
  // The host calls of the engine's own registry (unused with `files`);
  // the real ones when empty.
  dos::HostFiles* host = nullptr;
};

class Engine {
 public:
  explicit Engine(Resolver resolve, EngineOptions options = {});
  ~Engine();
  Engine(Engine&&) noexcept;
  Engine& operator=(Engine&&) noexcept;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  int16_t Command(std::string_view text, float& number);

  // The key length of the index open on handle h; 0 when none is open.
  int KeyLength(int h);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace suite::index
