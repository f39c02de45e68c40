#include "runtime/index/index_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include <algorithm>
#include <string>

namespace suite::index {

namespace {

// Enough reader slots for every handle of several sessions on one index.
constexpr unsigned kMaxReaders = 512;
// A map is never grown past this; beyond it the disk is the limit anyway.
constexpr size_t kMaxMapBytes = size_t{1} << 40;
// Grow-and-retry rounds before a write gives up.
constexpr int kWriteAttempts = 48;
// The size LMDB gives a lock file of kMaxReaders slots: a 192-byte header
// (two cache lines of counters and the first slot's line) and one 64-byte
// cache line per further slot. LMDB extends a shorter lock file with
// ftruncate and then writes it through a map; on a full disk those writes
// kill the process with SIGBUS, so the space is reserved first. A file of
// another size would give processes different slot counts, so an existing
// lock file keeps its size.
constexpr off_t kLockFileBytes = off_t{kMaxReaders - 1} * 64 + 192;

MDB_val Val(std::string_view bytes) {
  return MDB_val{bytes.size(), const_cast<char*>(bytes.data())};
}

}  // namespace

MetaState ReadMeta(MDB_txn* txn, MDB_dbi dbi, Layout& layout, int& rc) {
  MDB_val key = Val(MetaKey());
  MDB_val value{};
  rc = mdb_get(txn, dbi, &key, &value);
  if (rc == 0) {
    rc = 0;
    return DecodeMeta({static_cast<const char*>(value.mv_data), value.mv_size}, layout) ==
                   MetaKind::kOurs
               ? MetaState::kOurs
               : MetaState::kForeign;
  }
  if (rc != MDB_NOTFOUND) return MetaState::kFailed;
  rc = 0;
  MDB_stat st{};
  if (int r = mdb_stat(txn, dbi, &st); r != 0) {
    rc = r;
    return MetaState::kFailed;
  }
  return st.ms_entries == 0 ? MetaState::kEmpty : MetaState::kForeign;
}

Status FailureStatus(int rc) {
  switch (rc) {
    case MDB_CORRUPTED:
    case MDB_PAGE_NOTFOUND:
    case MDB_INVALID:
    case MDB_VERSION_MISMATCH:
      return Status::kNotOurs;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Status::kDiskFull;
    case EROFS:
      return Status::kWriteProtected;
    default:
      return Status::kStoreFailure;
  }
}

// ---- WriteTxn ----

WriteTxn::~WriteTxn() {
  if (append_) mdb_cursor_close(append_);
}

bool WriteTxn::Check(int result) {
  if (result != 0 && rc == 0) rc = result;
  return result == 0;
}

MetaState WriteTxn::Meta(Layout& layout) {
  int r = 0;
  MetaState state = ReadMeta(txn_, dbi_, layout, r);
  if (state == MetaState::kFailed) Check(r);
  return state;
}

bool WriteTxn::PutMeta(const Layout& layout) {
  std::string value = EncodeMeta(layout);
  MDB_val key = Val(MetaKey());
  MDB_val data = Val(value);
  return Check(mdb_put(txn_, dbi_, &key, &data, 0));
}

bool WriteTxn::Put(std::string_view entry) {
  MDB_val key = Val(entry);
  MDB_val data{0, nullptr};
  return Check(mdb_put(txn_, dbi_, &key, &data, 0));
}

bool WriteTxn::Append(std::string_view entry) {
  if (!append_ && !Check(mdb_cursor_open(txn_, dbi_, &append_))) return false;
  MDB_val key = Val(entry);
  MDB_val data{0, nullptr};
  return Check(mdb_cursor_put(append_, &key, &data, MDB_APPEND));
}

bool WriteTxn::Delete(std::string_view entry) {
  MDB_val key = Val(entry);
  int r = mdb_del(txn_, dbi_, &key, nullptr);
  if (r == MDB_NOTFOUND) return false;
  return Check(r);
}

bool WriteTxn::Clear() { return Check(mdb_drop(txn_, dbi_, 0)); }

// ---- IndexFile ----

IndexFile::~IndexFile() {
  Sync();
  CloseEnvironment();
}

void IndexFile::Sync() {
  if (!dirty_ || !env_) return;
  ++*flushes_;
  if (mdb_env_sync(env_, 1) == 0) dirty_ = false;
}

int IndexFile::OpenEnvironment(bool writable, size_t map_bytes) {
  int rc = mdb_env_create(&env_);
  if (rc != 0) {
    env_ = nullptr;
    return rc;
  }
  writable_ = writable;
  mdb_env_set_maxreaders(env_, kMaxReaders);
  mdb_env_set_mapsize(env_, map_bytes);
  const unsigned flags = MDB_NOSUBDIR | MDB_NOTLS | MDB_NOSYNC | (writable ? 0 : MDB_RDONLY);
  rc = mdb_env_open(env_, path_.c_str(), flags, 0664);
  if (rc == 0) {
    int dead = 0;
    mdb_reader_check(env_, &dead);  // slots of killed processes
    MDB_txn* txn = nullptr;
    rc = mdb_txn_begin(env_, nullptr, MDB_RDONLY, &txn);
    if (rc == 0) {
      rc = mdb_dbi_open(txn, nullptr, 0, &dbi_);
      mdb_txn_abort(txn);
    }
  }
  if (rc != 0) CloseEnvironment();
  return rc;
}

void IndexFile::CloseEnvironment() {
  if (env_) mdb_env_close(env_);
  env_ = nullptr;
  writable_ = false;
}

int IndexFile::MakeWritable() {
  if (writable_) return 0;
  MDB_envinfo info{};
  if (env_) mdb_env_info(env_, &info);
  const size_t map_bytes = info.me_mapsize;
  for (ReadView* view : views_) view->Drop();
  CloseEnvironment();
  const int rc = OpenEnvironment(true, map_bytes);
  if (rc != 0) OpenEnvironment(false, map_bytes);  // its readers read on
  return rc;
}

void IndexFile::Attach(ReadView* view) { views_.push_back(view); }

void IndexFile::Detach(ReadView* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

void IndexFile::ResetViews() {
  for (ReadView* view : views_) view->Reset();
}

int IndexFile::AdoptMapSize() {
  ResetViews();
  return env_ ? mdb_env_set_mapsize(env_, 0) : EINVAL;
}

bool IndexFile::Grow() {
  ResetViews();
  MDB_envinfo info{};
  if (mdb_env_info(env_, &info) != 0) return false;
  if (info.me_mapsize >= kMaxMapBytes) return false;
  return mdb_env_set_mapsize(env_, std::min(info.me_mapsize * 2, kMaxMapBytes)) == 0;
}

Status IndexFile::Write(const std::function<Status(WriteTxn&)>& body) {
  if (const int rc = MakeWritable(); rc != 0) return FailureStatus(rc);
  for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
    MDB_txn* txn = nullptr;
    int rc = mdb_txn_begin(env_, nullptr, 0, &txn);
    if (rc == MDB_MAP_RESIZED) {
      if (AdoptMapSize() != 0) return Status::kStoreFailure;
      continue;
    }
    if (rc != 0) return FailureStatus(rc);
    Status status;
    int failure;
    {
      WriteTxn w(txn, dbi_);
      status = body(w);
      failure = w.rc;
    }
    if (failure != 0 || status != Status::kDone) {
      mdb_txn_abort(txn);
      if (failure == MDB_MAP_FULL) {
        if (!Grow()) return Status::kStoreFailure;
        continue;
      }
      return failure != 0 ? WriteFailure(failure) : status;
    }
    rc = mdb_txn_commit(txn);
    if (rc == MDB_MAP_FULL) {
      if (!Grow()) return Status::kStoreFailure;
      continue;
    }
    if (rc != 0) return WriteFailure(rc);
    dirty_ = true;
    ResetViews();
    return Status::kDone;
  }
  return Status::kStoreFailure;
}

Status IndexFile::WriteFailure(int rc) {
  if (rc == EIO) {
    // Less free than a few pages after a short write: the disk is full.
    constexpr unsigned long long kNearlyFull = 64 * 1024;
    struct statfs fs {};
    if (host_.StatFs(path_.c_str(), fs) == 0 &&
        static_cast<unsigned long long>(fs.f_bavail) *
                static_cast<unsigned long long>(fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize) <
            kNearlyFull)
      return Status::kDiskFull;
  }
  return FailureStatus(rc);
}

// ---- FileRegistry ----

Status FileRegistry::Acquire(const std::filesystem::path& path, bool create,
                             std::shared_ptr<IndexFile>& out) {
  open_.erase(std::remove_if(open_.begin(), open_.end(),
                             [](const std::weak_ptr<IndexFile>& w) { return w.expired(); }),
              open_.end());
  struct stat st {};
  bool exists = host_.Stat(path.c_str(), st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode)) return Status::kNotOurs;
    for (const auto& weak : open_) {
      auto file = weak.lock();
      if (file && file->device_ == st.st_dev && file->inode_ == st.st_ino) {
        int dead = 0;
        mdb_reader_check(file->env_, &dead);  // slots of processes killed since
        out = std::move(file);
        return Status::kDone;
      }
    }
    if (!create && st.st_size == 0) return Status::kNotOurs;
  } else if (!create) {
    return Status::kIndexMissing;
  }
  int rc = OpenFile(path, create, out);
  if (rc == MDB_INVALID && create && exists) {
    // Not an LMDB file at all: a damaged index, which creating it again is
    // meant to repair. It is set aside as NAME.IDX.OLD rather than deleted,
    // since it may be somebody's file that only shares the name; its lock
    // file goes, as it describes the old file.
    const std::filesystem::path aside = path.string() + ".OLD";
    if (host_.Rename(path.c_str(), aside.c_str()) != 0) return Status::kNotOurs;
    host_.Unlink((path.string() + "-lock").c_str());
    rc = OpenFile(path, create, out);
  }
  return rc == 0 ? Status::kDone : FailureStatus(rc);
}

int FileRegistry::ReserveLockFile(const std::filesystem::path& path) {
  const std::string lock = path.string() + "-lock";
  const int fd = host_.Open(lock.c_str(), O_RDWR | O_CREAT, 0664);
  if (fd < 0) return -fd;
  struct stat st {};
  int rc = host_.FStat(fd, st);
  // A lock file whose every block is on the disk was reserved by the first
  // opening (or written whole): it is left as it is.
  const bool held = rc == 0 && st.st_size > 0 && st.st_blocks * off_t{512} >= st.st_size;
  if (rc == 0 && !held) rc = host_.Reserve(fd, st.st_size > 0 ? st.st_size : kLockFileBytes);
  host_.Close(fd);
  return -rc;
}

int FileRegistry::OpenFile(const std::filesystem::path& path, bool create,
                           std::shared_ptr<IndexFile>& out) {
  if (const int rc = ReserveLockFile(path); rc != 0) return rc;
  std::shared_ptr<IndexFile> file(new IndexFile(host_, flushes_, path));
  // Opened for writing only to be made or written: "C" writes at once.
  if (const int rc = file->OpenEnvironment(create, initial_map_bytes_); rc != 0) return rc;
  struct stat st {};
  if (const int failed = host_.Stat(path.c_str(), st); failed < 0) return -failed;
  file->device_ = st.st_dev;
  file->inode_ = st.st_ino;
  open_.push_back(file);
  out = std::move(file);
  return 0;
}

}  // namespace suite::index
