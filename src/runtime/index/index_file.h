// Open index files and the transactions on them.
//
// An IndexFile is one LMDB environment (format.h), shared by every handle of
// the process that opened the same host file: LMDB forbids opening one
// environment twice in a process, as closing either copy would drop the
// other's locks. A FileRegistry hands out these shared files.
//
// Readers are ReadViews: a read transaction and a cursor that stay open
// across commands, renewed only when some transaction (of any process) has
// been committed since, so a step along the index is a cursor step.
// Writers go through IndexFile::Write, one write transaction per call.
//
// Environment flags: MDB_NOSUBDIR (the index is one file, NAME.IDX, with
// NAME.IDX-lock beside it), MDB_NOTLS (a thread keeps many read
// transactions, one per handle), MDB_NOSYNC (a commit is not flushed to
// disk: a killed process still leaves the file consistent, as the pages
// are in the system's cache; only a system crash can lose the last
// commits, and the index is rebuilt from its data file; the file is flushed
// after a rebuild and when it is closed, each time only when something was
// committed since the last flush). A file is opened MDB_RDONLY (unless
// "C" makes it) until the first write asks for more, so that a program
// that only reads neither opens the index for writing nor sets up LMDB's
// write buffers (megabytes per file) nor flushes it.
//
// Invariants:
//   1. A registry holds at most one IndexFile per host file (device, inode).
//   2. Every ReadView of a file is reset before the file's map is remapped
//      (growing it, or adopting a size another process set), since LMDB
//      wants no live transaction in the process then.
//   3. Every ReadView of a file is reset after one of our own commits, so
//      that it neither pins the pages the commit freed nor keeps reading
//      the snapshot before it.
//   4. A full map is doubled and the write run again from the start; a map
//      grown by another process is adopted and the transaction begun again.
//   5. An environment is opened once per process (LMDB's locks are the
//      process's): a file becoming writable drops every ReadView's
//      transaction and closes its read-only environment before it opens
//      the writable one; a handle looks its entry up again afterwards.
#pragma once

#include <lmdb.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include <vector>
#include "runtime/dos/host_files.h"

#include "runtime/index/format.h"
#include "runtime/index/status.h"

namespace suite::index {

class ReadView;

// What the meta record of a transaction's snapshot says.
enum class MetaState {
  kOurs,     // our meta record; the layout was read
  kEmpty,    // nothing at all in the file: a new file, or a creation cut short
  kForeign,  // data that is not one of our indexes
  kFailed,   // LMDB could not read it (rc tells why)
};

MetaState ReadMeta(MDB_txn* txn, MDB_dbi dbi, Layout& layout, int& rc);

// The status for an LMDB failure: damaged pages count as "not ours".
Status FailureStatus(int rc);

// One write transaction, as seen by the body of IndexFile::Write. The
// first LMDB failure is kept in rc; the body returns as soon as a call
// answers false.
class WriteTxn {
 public:
  WriteTxn(MDB_txn* txn, MDB_dbi dbi) : txn_(txn), dbi_(dbi) {}
  ~WriteTxn();
  WriteTxn(const WriteTxn&) = delete;
  WriteTxn& operator=(const WriteTxn&) = delete;

  MetaState Meta(Layout& layout);
  bool PutMeta(const Layout& layout);
  // An entry (empty value).
  bool Put(std::string_view key);
  // An entry above every key in the file (a bulk load in sorted order).
  bool Append(std::string_view key);
  // false with rc 0 when the entry is not there.
  bool Delete(std::string_view key);
  // Removes every record, the meta record too.
  bool Clear();

  int rc = 0;

 private:
  bool Check(int result);

  MDB_txn* txn_;
  MDB_dbi dbi_;
  MDB_cursor* append_ = nullptr;
};

class IndexFile {
 public:
  ~IndexFile();
  IndexFile(const IndexFile&) = delete;
  IndexFile& operator=(const IndexFile&) = delete;

  MDB_env* env() const { return env_; }
  MDB_dbi dbi() const { return dbi_; }
  const std::filesystem::path& path() const { return path_; }

  // Runs body in one write transaction, committed when it returns kDone and
  // hit no LMDB failure. Body may run more than once (invariant 4). The
  // file is made writable first (invariant 5).
  Status Write(const std::function<Status(WriteTxn&)>& body);

  // Flushes to disk what was committed through this file since the last
  // flush; nothing when nothing was.
  void Sync();
  bool writable() const { return writable_; }

  void Attach(ReadView* view);
  void Detach(ReadView* view);
  void ResetViews();
  // Adopts the map size another process gave the file (invariant 2).
  int AdoptMapSize();

 private:
  friend class FileRegistry;
  IndexFile(dos::HostFiles& host, std::shared_ptr<size_t> flushes,
            const std::filesystem::path& path)
      : host_(host), flushes_(std::move(flushes)), path_(path) {}
  // 0, or the LMDB or system error that stopped it (env_ is then null).
  int OpenEnvironment(bool writable, size_t map_bytes);
  void CloseEnvironment();
  // 0, or the error that kept the file read-only (invariant 5); the file
  // stays open for reading when it can.
  int MakeWritable();
  bool Grow();
  // The status of a failed write: LMDB reports a short write as EIO, which
  // on a local disk means that the disk filled up during it.
  Status WriteFailure(int rc);

  dos::HostFiles& host_;
  std::shared_ptr<size_t> flushes_;  // the registry's count

  std::filesystem::path path_;
  MDB_env* env_ = nullptr;
  bool writable_ = false;
  bool dirty_ = false;  // committed through this file since the last flush
  MDB_dbi dbi_ = 0;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::vector<ReadView*> views_;
};

// The open index files of one process (or of the engines that share it).
class FileRegistry {
 public:
  static constexpr size_t kDefaultMapBytes = size_t{256} << 20;
  // The host calls (stat, rename, unlink) go through `host`; LMDB makes
  // its own.
  explicit FileRegistry(size_t initial_map_bytes = kDefaultMapBytes,
                        dos::HostFiles& host = dos::RealHostFiles())
      : initial_map_bytes_(initial_map_bytes), host_(host) {}

  // The file at path, opened when it is not open yet. Without `create` a
  // missing file is kIndexMissing and an empty one kNotOurs (LMDB would
  // otherwise set it up). With `create` a missing file is made, and a file
  // that is not an LMDB file at all (a damaged index) is replaced.
  Status Acquire(const std::filesystem::path& path, bool create, std::shared_ptr<IndexFile>& out);

  // How many times a file of this registry was flushed to disk.
  size_t flushes() const { return *flushes_; }

 private:
  // 0, or the system error that stopped it: the lock file beside path
  // made and its blocks held on the disk before LMDB maps it. It is opened
  // for writing every time (a read-only drive is refused here), but
  // reserved only while some of its blocks are not on the disk yet.
  int ReserveLockFile(const std::filesystem::path& path);
  // 0, or the LMDB or system error that stopped it; writable when
  // `create`.
  int OpenFile(const std::filesystem::path& path, bool create, std::shared_ptr<IndexFile>& out);

  size_t initial_map_bytes_;
  dos::HostFiles& host_;
  std::shared_ptr<size_t> flushes_ = std::make_shared<size_t>(0);
  std::vector<std::weak_ptr<IndexFile>> open_;
};

// A read snapshot of one file kept open across commands.
class ReadView {
 public:
  ReadView() = default;
  ~ReadView() { Close(); }
  ReadView(const ReadView&) = delete;
  ReadView& operator=(const ReadView&) = delete;

  void Open(std::shared_ptr<IndexFile> file);
  void Close();
  bool is_open() const { return file_ != nullptr; }
  const std::shared_ptr<IndexFile>& file() const { return file_; }

  // Makes the snapshot the latest committed one. `renewed` tells that a new
  // snapshot was taken, so the cursor has lost its place. Returns kNotOurs
  // when the snapshot holds no index of ours.
  Status Refresh(bool& renewed);
  // Ends the snapshot; the next Refresh takes a new one.
  void Reset();
  // Ends the snapshot and frees its transaction and cursor, as when the
  // file's environment is about to close.
  void Drop();

  MDB_cursor* cursor() const { return cursor_; }
  const Layout& layout() const { return layout_; }
  uint32_t records() const { return records_; }

 private:
  int Begin();

  std::shared_ptr<IndexFile> file_;
  MDB_txn* txn_ = nullptr;
  MDB_cursor* cursor_ = nullptr;
  bool live_ = false;
  Status state_ = Status::kStoreFailure;
  Layout layout_;
  uint32_t records_ = 0;
};

}  // namespace suite::index
