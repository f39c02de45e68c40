/*
 * Replaces records of a data file, and its whole index when it has one, so that an interruption
 * leaves either a draft to throw away or a journal to carry out again. SaveWhole encodes the
 * request, flushes it as a draft and renames it before the first data byte changes; only then do
 * WriteRecords and BuildIndex run. FinishSave decodes a journal left behind and drives the same
 * two steps, keeping no old records, because a failure there leaves the journal for another try.
 * Small wrappers turn the negative results of host calls into RuntimeError, the type the cleanup
 * blocks catch. The order of flush, rename, folder flush and data write carries the whole
 * guarantee.
 */
#include "shared/table_save.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "runtime/basic/codec.h"
#include "runtime/dos/dos_name.h"
#include "runtime/dos/host_error.h"
#include "runtime/dos/share.h"
#include "runtime/error.h"
#include "runtime/index/command_text.h"
#include "runtime/index/format.h"
#include "runtime/index/status.h"

namespace suite::shared {
namespace {

constexpr std::string_view kMark = "SUITESAV";
// Decode refuses any other version, so after a change of layout and version a journal still on the
// disk from before can no longer be finished.
constexpr std::uint16_t kVersion = 1;
// 8 mark + 2 version + 2 record length + 4 record count + 2 key length + 4 key count = 22.
// Encode's order and Decode's offsets must change together with it.
constexpr std::size_t kHeaderBytes = 22;
constexpr std::size_t kCheckBytes = 8;

// --- The journal's bytes ---

std::uint64_t Fnv1a(std::string_view bytes) {
  // The starting value and the multiplier are part of the journal's format: with either one
  // changed, Decode would refuse journals already written.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    // Without the cast a char above 127 could be negative, and its sign bits would spread over the
    // upper bytes of the hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// Lowest byte first, whatever the machine's own order: 300 in 2 bytes goes out as 2C 01. Bits
// beyond `bytes` are dropped silently, so the value must fit its field.
void Append(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The reverse of Append: it starts at the highest byte and shifts down, so 2C 01 gives 0x01 * 256
// + 0x2C = 300. It checks no bounds; Decode proves the size first.
std::uint64_t Take(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(in[at + static_cast<std::size_t>(i)]);
  return value;
}

std::string Encode(const TableSave& save) {
  // A key length of 0 is how the journal says there is no index, so an indexed save needs a key
  // length of at least 1.
  const int key_length = save.indexed ? save.key_length : 0;
  std::string out(kMark);
  Append(out, kVersion, 2);
  Append(out, static_cast<std::uint64_t>(save.record_length), 2);
  Append(out, save.records.size(), 4);
  Append(out, static_cast<std::uint64_t>(key_length), 2);
  Append(out, save.indexed ? save.keys.size() : 0, 4);
  for (const SavedRecord& r : save.records) {
    Append(out, static_cast<std::uint64_t>(r.number), 4);
    // Each record must take exactly record_length bytes, because Decode finds the next one by
    // stepping 4 + length.
    out += basic::FitText(r.bytes, static_cast<std::size_t>(save.record_length));
  }
  if (save.indexed)
    for (const std::string& key : save.keys)
      out += basic::FitText(key, static_cast<std::size_t>(key_length));
  // The hash is worked out before Append adds to `out`, so it covers everything but itself.
  Append(out, Fnv1a(out), 8);
  return out;
}

// The save a whole journal describes; false for bytes that are not one.
bool Decode(std::string_view in, TableSave& out) {
  // At least 30 bytes must be there, so the fixed-offset reads of the header and the check stay
  // inside `in`.
  if (in.size() < kHeaderBytes + kCheckBytes || in.substr(0, kMark.size()) != kMark) return false;
  const std::string_view body = in.substr(0, in.size() - kCheckBytes);
  if (Take(in, body.size(), 8) != Fnv1a(body) || Take(in, 8, 2) != kVersion) return false;
  const std::size_t length = Take(in, 10, 2);
  const std::size_t records = Take(in, 12, 4);
  const std::size_t key_length = Take(in, 16, 2);
  const std::size_t keys = Take(in, 18, 4);
  // Keys of length 0 would add nothing to the size tested next, so a wrong key count would slip
  // through; it is refused here.
  if (length < 1 || length > 32767 || key_length > index::kMaxKeyLength ||
      (key_length == 0 && keys != 0))
    return false;
  // The counts must account for every byte, which keeps the loops below in bounds. Two records of
  // 100 bytes and three keys of 16 need 22 + 2 * 104 + 3 * 16 = 278 bytes before the check.
  if (body.size() != kHeaderBytes + records * (4 + length) + keys * key_length) return false;
  out.record_length = static_cast<int>(length);
  out.records.clear();
  std::size_t at = kHeaderBytes;
  for (std::size_t i = 0; i < records; ++i, at += 4 + length) {
    const auto number = static_cast<std::int64_t>(Take(in, at, 4));
    // A number below 1 would give a negative file offset. Strictly ascending numbers also rule out
    // a record given twice. On this return `out` is already partly filled, so the caller must not
    // use it.
    if (number < 1 || (!out.records.empty() && number <= out.records.back().number)) return false;
    out.records.push_back({number, std::string(in.substr(at + 4, length))});
  }
  out.indexed = key_length != 0;
  out.key_length = static_cast<int>(key_length);
  out.keys.clear();
  for (std::size_t i = 0; i < keys; ++i, at += key_length)
    out.keys.emplace_back(in.substr(at, key_length));
  return true;
}

// --- Host calls ---

// One descriptor of our own, closed on every way out.
class Descriptor {
 public:
  Descriptor(dos::HostFiles& host, const std::filesystem::path& path, int flags) : host_(host) {
    // A failed open gives the negated error number. Raising from the constructor means the
    // destructor does not run, and there is nothing to close.
    fd_ = host.Open(path.c_str(), flags, 0666);
    if (fd_ < 0) dos::RaiseHostError(-fd_, "open " + path.string());
  }
  ~Descriptor() {
    if (fd_ >= 0) host_.Close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int fd() const { return fd_; }
  // A close that fails is the failure of the writes before it.
  void Close(std::string_view what) {
    const int rc = host_.Close(fd_);
    // Cleared before the failure is raised, so that the destructor does not close the same number
    // a second time.
    fd_ = -1;
    if (rc < 0) dos::RaiseHostError(-rc, "close " + std::string(what));
  }

 private:
  dos::HostFiles& host_;
  int fd_ = -1;
};

void Check(long rc, std::string_view what) {
  if (rc < 0) dos::RaiseHostError(static_cast<int>(-rc), what);
}

void WriteAt(dos::HostFiles& host, int fd, std::string_view bytes, off_t offset,
             std::string_view what) {
  // The host may write fewer bytes than asked, so the loop goes on from where it stopped.
  while (!bytes.empty()) {
    const ssize_t put = host.PWrite(fd, bytes.data(), bytes.size(), offset);
    Check(put, what);
    // A write that makes no progress would loop forever; it is reported as a full disk instead.
    if (put == 0) dos::RaiseHostError(ENOSPC, what);
    bytes.remove_prefix(static_cast<std::size_t>(put));
    offset += put;
  }
}

std::string ReadAt(dos::HostFiles& host, int fd, std::size_t count, off_t offset,
                   std::string_view what) {
  std::string bytes(count, '\0');
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n =
        host.PRead(fd, bytes.data() + got, count - got, offset + static_cast<off_t>(got));
    Check(n, what);
    // The end of the file is no failure: the result is simply shorter than `count`. SaveWhole
    // relies on this for a last record that is cut short.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

off_t LengthOf(dos::HostFiles& host, int fd) {
  struct stat st {};
  Check(host.FStat(fd, st), "stat");
  return st.st_size;
}

// Any failure of the look counts as not there, and so does a folder or other non-regular file of
// that name.
bool Exists(dos::HostFiles& host, const std::filesystem::path& path) {
  struct stat st {};
  return host.Stat(path.c_str(), st) == 0 && S_ISREG(st.st_mode);
}

// The first bytes of a file, enough to tell whether it carries the mark.
std::string Head(dos::HostFiles& host, const std::filesystem::path& path) {
  // Nothing is raised here: a file that cannot be opened or read gives an empty string, which is
  // not equal to the mark.
  const int fd = host.Open(path.c_str(), O_RDONLY, 0);
  if (fd < 0) return {};
  std::string bytes(kMark.size(), '\0');
  const ssize_t n = host.PRead(fd, bytes.data(), bytes.size(), 0);
  host.Close(fd);
  bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return bytes;
}

std::string WholeFile(dos::HostFiles& host, const std::filesystem::path& path) {
  Descriptor file(host, path, O_RDONLY);
  return ReadAt(host, file.fd(), static_cast<std::size_t>(LengthOf(host, file.fd())), 0,
                "read " + path.string());
}

// Flushing a file does not make its name durable; a rename or removal lives in the folder, which
// needs a flush of its own.
void SyncFolder(dos::HostFiles& host, const std::filesystem::path& path) {
  Descriptor folder(host, path.parent_path(), O_RDONLY | O_DIRECTORY);
  Check(host.Sync(folder.fd()), "sync folder of " + path.string());
}

// --- The steps ---

// Step 2: the file as long as the records need, the records in place, the
// file flushed.
void WriteRecords(dos::HostFiles& host, int fd, const TableSave& save, std::string_view what) {
  const auto length = static_cast<off_t>(save.record_length);
  off_t end = LengthOf(host, fd);
  // The file only ever grows here: with records of 100 bytes, numbers 5 and 7 need 700 bytes, and
  // a file already longer keeps its length.
  for (const SavedRecord& r : save.records) end = std::max(end, r.number * length);
  // Space is reserved before any record is overwritten, so a disk too full for the growth is met
  // while the old records are still in place.
  if (end > LengthOf(host, fd)) Check(host.Reserve(fd, end), what);
  // Neighbouring records go in one write.
  for (std::size_t i = 0; i < save.records.size();) {
    // Records 5, 6 and 9 of 100 bytes become two writes: 200 bytes at offset 400 and 100 at 800.
    // The bytes are joined unfitted, so each must be exactly record_length long or the ones after
    // it in the run would shift.
    std::string run = save.records[i].bytes;
    std::size_t j = i + 1;
    for (; j < save.records.size() && save.records[j].number == save.records[j - 1].number + 1; ++j)
      run += save.records[j].bytes;
    WriteAt(host, fd, run, (save.records[i].number - 1) * length, what);
    i = j;
  }
  Check(host.Sync(fd), what);
}

[[noreturn]] void RaiseIndexFailure(std::int16_t status, const std::string& index_name) {
  if (status == index::ToInt(index::Status::kDiskFull)) Raise(kDiskFull, "index " + index_name);
  throw RuntimeError(kIndexFailure,
                     "index " + index_name + " not rebuilt (status " + std::to_string(status) + ")",
                     std::string(dos::WithoutDrive(index_name)));
}

// Step 3: the index anew, in one rebuild of the engine.
void BuildIndex(core::Runtime& rt, const TableSave& save, int channel) {
  const std::string index_name(dos::WithoutExtension(save.data_name));
  core::DbCommand(rt, index::BeginRebuild());
  // However it ends, the rebuild is ended: a build not committed is dropped.
  struct EndRebuild {
    // Its destructor sends the closing command on success, on a bad status and on an exception
    // alike, so the engine is not left inside a rebuild.
    core::Runtime& rt;
    ~EndRebuild() { core::DbCommand(rt, index::EndRebuild()); }
  } end{rt};
  std::int16_t status = core::DbCommand(rt, index::Create(index_name, save.key_length, 1, channel));
  // The first status other than 0 stops the keys and also skips the commit, so a partial index
  // does not replace the old one.
  for (std::size_t i = 0; i < save.keys.size() && status == 0; ++i)
    status = core::DbCommand(rt, index::Build(save.keys[i]));
  if (status == 0) status = core::DbCommand(rt, index::Commit());
  if (status != 0) RaiseIndexFailure(status, index_name);
}

// The records as they were before the save and the file's old length;
// false when that could not be done.
bool PutBack(dos::HostFiles& host, int fd, const TableSave& save,
             const std::vector<std::string>& before, off_t old_length) {
  const auto length = static_cast<off_t>(save.record_length);
  try {
    // An empty entry is a record that began at or past the old end; cutting the file back removes
    // it. With 100-byte records and an old length of 250, record 3 gets its 50 bytes back at
    // offset 200 and record 4 goes with the cut.
    for (std::size_t i = 0; i < save.records.size(); ++i)
      if (!before[i].empty())
        WriteAt(host, fd, before[i], (save.records[i].number - 1) * length, "put back");
    if (LengthOf(host, fd) > old_length) Check(host.FTruncate(fd, old_length), "put back");
    Check(host.Sync(fd), "put back");
    return true;
  } catch (const RuntimeError&) {
    return false;
  }
}

struct Paths {
  std::filesystem::path data, journal, draft;
};

Paths PathsOf(core::Runtime& rt, std::string_view data_name) {
  return {rt.drives.Resolve(data_name, true), rt.drives.Resolve(SaveJournalName(data_name), true),
          rt.drives.Resolve(SaveDraftName(data_name), true)};
}

// A key the index command could not carry: "\" parts its fields.
void RefuseUnsendableKeys(const TableSave& save) {
  // Tested before any file is opened, so a refused key leaves the disk as it was.
  if (!save.indexed) return;
  for (const std::string& key : save.keys)
    if (basic::FitText(key, static_cast<std::size_t>(save.key_length)).find('\\') !=
        std::string::npos)
      throw RuntimeError(kIndexFailure, "key holding \\ for " + save.data_name,
                         std::string(dos::WithoutDrive(dos::WithoutExtension(save.data_name))));
}

}  // namespace

std::string SaveJournalName(std::string_view data_name) {
  return dos::WithExtension(data_name, "SAV");
}

std::string SaveDraftName(std::string_view data_name) {
  return dos::WithExtension(data_name, "NEW");
}

void SaveWhole(core::Runtime& rt, const TableSave& save, int channel, dos::HostFiles& host) {
  if (save.records.empty() && !save.indexed) return;  // nothing to change
  RefuseUnsendableKeys(save);
  const Paths paths = PathsOf(rt, save.data_name);
  const std::string what = "save of " + save.data_name;
  // A missing file is created with length 0, so all of its records count as new.
  Descriptor data(host, paths.data, O_RDWR | O_CREAT);
  const off_t old_length = LengthOf(host, data.fd());
  const auto length = static_cast<off_t>(save.record_length);
  // What the records were, for putting them back.
  std::vector<std::string> before;
  for (const SavedRecord& r : save.records)
    before.push_back((r.number - 1) * length < old_length
                         ? ReadAt(host, data.fd(), static_cast<std::size_t>(length),
                                  (r.number - 1) * length, what)
                         : std::string());

  // 1. The journal, decided once renamed.
  try {
    Descriptor draft(host, paths.draft, O_WRONLY | O_CREAT | O_TRUNC);
    WriteAt(host, draft.fd(), Encode(save), 0, what);
    Check(host.Sync(draft.fd()), what);
    // Closed by hand before the rename, so that a failing close still stops the save while it is
    // undecided.
    draft.Close(what);
    Check(host.Rename(paths.draft.c_str(), paths.journal.c_str()), what);
    SyncFolder(host, paths.journal);
  } catch (const RuntimeError&) {
    host.Unlink(paths.draft.c_str());
    // The rename may have succeeded and only the folder flush failed. The data is still untouched,
    // so the journal has to go too, or the next opener would carry out a save reported as failed.
    host.Unlink(paths.journal.c_str());
    throw;
  }

  // 2 and 3, put back as they were when either fails.
  try {
    WriteRecords(host, data.fd(), save, what);
    if (save.indexed) BuildIndex(rt, save, channel);
  } catch (const RuntimeError&) {
    // Old records that cannot be put back keep the journal: the next opener
    // then finishes the save instead.
    if (PutBack(host, data.fd(), save, before, old_length)) {
      // Only after PutBack has flushed the old records: until then, a process that ends here
      // leaves a journal from which the save can be completed.
      host.Unlink(paths.journal.c_str());
      host.Unlink(paths.draft.c_str());
    }
    throw;
  }

  // 4. Done: a journal that could not be removed is only done again.
  host.Unlink(paths.journal.c_str());
  try {
    SyncFolder(host, paths.journal);
  } catch (const RuntimeError&) {
    // The save is whole either way.
  }
}

void FinishSave(core::Runtime& rt, std::string_view data_name, int channel, SaveLock lock,
                dos::HostFiles& host) {
  const Paths paths = PathsOf(rt, data_name);
  const auto marked = [&](const std::filesystem::path& path) {
    return Exists(host, path) && Head(host, path) == kMark;
  };
  // A draft cut short holds no more than the start of the mark.
  const auto draft_of_ours = [&](const std::filesystem::path& path) {
    if (!Exists(host, path)) return false;
    const std::string head = Head(host, path);
    // An empty draft also matches, since a save can be cut short between creating the file and its
    // first write.
    return kMark.substr(0, head.size()) == head;
  };
  // The usual way out: without leftovers the data file is neither opened nor locked.
  if (!marked(paths.journal) && !draft_of_ours(paths.draft)) return;

  const std::string what = "finishing the save of " + std::string(data_name);
  Descriptor data(host, paths.data, O_RDWR | O_CREAT);
  // The lock is taken through `data`, which must therefore stay open until the journal and draft
  // are dealt with.
  if (lock == SaveLock::kTakeIt) dos::LockRange(host, data.fd(), 0, dos::kDataLimit, true);
  // Looked at again under the lock: the saver may have ended meanwhile.
  if (marked(paths.journal)) {
    TableSave save;
    // Decoding comes before the first write, so a damaged journal changes nothing in the data
    // file.
    if (!Decode(WholeFile(host, paths.journal), save))
      Raise(kDeviceIoError, "save journal of " + std::string(data_name) + " damaged");
    // The journal does not hold the file's name, and BuildIndex derives the index name from it.
    save.data_name = std::string(data_name);
    WriteRecords(host, data.fd(), save, what);
    if (save.indexed) BuildIndex(rt, save, channel);
    // Removed only after both steps have succeeded; unlike in SaveWhole, a failed removal is
    // raised.
    Check(host.Unlink(paths.journal.c_str()), what);
    SyncFolder(host, paths.journal);
  }
  // Looked at again under the lock. A saver holds that lock while writing its draft, so one found
  // now is a leftover and not a save under way.
  if (draft_of_ours(paths.draft)) Check(host.Unlink(paths.draft.c_str()), what);
}

}  // namespace suite::shared
