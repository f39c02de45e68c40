/*
 * Keeps numbered open files with BASIC's modes on top of host descriptors, and works on files by
 * DOS name for kill, copy and the like. Open resolves a name through Drives, claims its share mode
 * and stores an OpenFile in files_; the reading, writing and locking methods find it again through
 * Need or NeedMode, which raise on a wrong number or mode. Record and byte access uses explicit
 * offsets after a lock check, text output runs through WriteAll, and text input is pulled by
 * TextInput from the OpenFile. Random reads may come from a read-ahead block, which Put, Lock and
 * Unlock drop.
 */
#include "runtime/dos/files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "runtime/dos/host_error.h"
#include "runtime/dos/text_input.h"
#include "runtime/error.h"

namespace suite::dos {
namespace {

constexpr char kCtrlZ = 26;
// A whole-file lock spans the data limit rather than the present size, so it also covers bytes
// added while it is held.
constexpr int64_t kWholeFile = kDataLimit;

// kReadWrite satisfies both tests, since each one only rules out the opposite single access.
bool Reads(Access a) { return a != Access::kWrite; }
bool Writes(Access a) { return a != Access::kRead; }

Access DefaultAccess(OpenMode mode) {
  switch (mode) {
    case OpenMode::kInput:
      return Access::kRead;
    case OpenMode::kOutput:
    case OpenMode::kAppend:
      return Access::kWrite;
    case OpenMode::kRandom:
    case OpenMode::kBinary:
      break;
  }
  return Access::kReadWrite;
}

// Closes a descriptor unless it was handed on.
class FdGuard {
 public:
  FdGuard(HostFiles& host, int fd) : host_(host), fd_(fd) {}
  ~FdGuard() {
    if (fd_ >= 0) host_.Close(fd_);
  }
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  HostFiles& host_;
  int fd_;
};

// The bytes read ahead. Its room is kept from one block to the next and
// never cleared: only the `size` bytes read into it are served.
struct ReadAheadBlock {
  std::unique_ptr<char[]> bytes;
  size_t room = 0;
  size_t size = 0;

  void clear() { size = 0; }
  const char* data() const { return bytes.get(); }
  // Room for `length` bytes from the start; what it held is dropped.
  std::span<char> Room(size_t length) {
    // Emptied before anything else, so that a failing allocation or read leaves an empty block and
    // not old bytes under a new offset.
    size = 0;
    if (length > room) {
      bytes = std::make_unique_for_overwrite<char[]>(length);
      room = length;
    }
    return {bytes.get(), length};
  }
};

}  // namespace

// The state behind one file number. It is the byte source of its own text reader, and has either a
// descriptor in fd or an OutputDevice in device, with fd left at -1.
struct FileTable::OpenFile final : ByteSource {
  HostFiles* host = nullptr;
  int fd = -1;
  OpenMode mode = OpenMode::kRandom;
  Access access = Access::kReadWrite;
  Share share = Share::kShared;
  bool disk = false;            // a drive file: markers and locks apply
  bool host_writable = false;   // fd open for writing on the host
  bool host_read_only = false;  // read alone because the host refused writing
  int record_length = 0;
  std::string name;          // as opened, for error details
  std::string host_path;     // what the name resolved to at the open
  int64_t input_offset = 0;  // next host byte for the text reader
  bool last_read_short = false;
  std::vector<Range> locks;
  std::unique_ptr<TextInput> text;
  int64_t read_ahead = 0;  // block size, 0: no read-ahead
  ReadAheadBlock block;    // the bytes read ahead, from block_start
  std::string record;      // View's record when it is not in the block
  int64_t block_start = 0;
  int64_t last_get_end = -1;  // where the last Get ended, -1 before the first

  std::unique_ptr<OutputDevice> device;  // AttachDevice: in place of fd
  int64_t column = 1;                    // output: see Column()

  // Feeds the text reader from input_offset with a positioned read, so the descriptor's own
  // position plays no part. A return of 0 means the end of the file.
  size_t ReadMore(char* into, size_t capacity) override {
    const ssize_t got = host->PRead(fd, into, capacity, input_offset);
    if (got < 0) RaiseHostError(static_cast<int>(-got), "read " + name);
    input_offset += got;
    return static_cast<size_t>(got);
  }
};

FileTable::FileTable(const Drives& drives, HostFiles& host) : drives_(&drives), host_(&host) {}

// Closes what is still open but ignores failures, since a destructor must not raise; call CloseAll
// first when errors matter. A device is only destroyed here, without a call to its Close.
FileTable::~FileTable() {
  for (auto& file : files_) {
    if (file && !file->device) host_->Close(file->fd);
  }
}

// Lowering the count below the number of open files closes none of them; new opens are refused
// until enough have been closed.
void FileTable::SetHandleCount(int count) {
  if (count < 1 || count > kMaxNumber)
    throw RuntimeError(kIllegalFunction, "handle count " + std::to_string(count));
  handle_limit_ = count;
}

// Best effort: an unreadable limit or a refused change is passed over silently. The soft limit
// goes no higher than the hard one, so a need of 1024 under a hard limit of 512 gives 512, and a
// limit already high enough is never lowered.
void FileTable::RaiseDescriptorLimit(rlim_t needed) {
  rlimit limit{};
  if (host_->GetOpenFileLimit(limit) != 0 || limit.rlim_cur >= needed) return;
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? needed : std::min(needed, limit.rlim_max);
  host_->SetOpenFileLimit(limit);
}

void FileTable::CheckNumber(int number) {
  if (number < 1 || number > kMaxNumber)
    throw RuntimeError(kBadFileNumber, "file number " + std::to_string(number));
}

// A number out of range is simply not open here, whereas CheckNumber raises for it.
bool FileTable::IsOpen(int number) const {
  return number >= 1 && number <= kMaxNumber && files_[static_cast<size_t>(number)] != nullptr;
}

// Compares device and inode of the open descriptor with those the path leads to now, which shows a
// file renamed over the old one. A path that can no longer be looked up, for whatever reason,
// counts as replaced.
bool FileTable::Replaced(int number) const {
  const OpenFile& file = Need(number);
  if (!file.disk) return false;
  struct stat open {
  }, named{};
  if (const int rc = host_->FStat(file.fd, open); rc < 0) RaiseHostError(-rc, "stat " + file.name);
  if (host_->Stat(file.host_path.c_str(), named) < 0) return true;
  return open.st_dev != named.st_dev || open.st_ino != named.st_ino;
}

// Gives the lowest free number without looking at the handle count, so an Open with it can still
// fail with kTooManyFiles.
int FileTable::FreeFile() const {
  for (int n = 1; n <= kMaxNumber; ++n)
    if (!IsOpen(n)) return n;
  throw RuntimeError(kTooManyFiles, "no free file number");
}

namespace {

// A file read alone because the host refused to write it is on a
// write-protected drive or is itself read-only: the user is told so.
void CheckWritable(Access access, bool host_read_only, const std::string& name) {
  if (Writes(access)) return;
  // host_read_only is set only where Open fell back from read-write to reading, so a program that
  // asked for read access itself gets the path/access error below.
  if (host_read_only) throw RuntimeError(kWriteProtected, "read-only on the host: " + name);
  throw RuntimeError(kPathAccessError, "not open for writing: " + name);
}

}  // namespace

FileTable::OpenFile& FileTable::Need(int number) const {
  CheckNumber(number);
  const auto& file = files_[static_cast<size_t>(number)];
  if (!file) throw RuntimeError(kBadFileNumber, "file " + std::to_string(number) + " not open");
  return *file;
}

// An append file also passes where output is asked for, which lets Print, PrintLine and Column
// serve both modes. The reverse does not hold: asking for kAppend rejects an output file.
FileTable::OpenFile& FileTable::NeedMode(int number, OpenMode mode) const {
  OpenFile& file = Need(number);
  const bool ok =
      file.mode == mode || (mode == OpenMode::kOutput && file.mode == OpenMode::kAppend);
  if (!ok) throw RuntimeError(kBadFileMode, "file " + std::to_string(number) + " in another mode");
  return file;
}

// Arguments are checked before the host is touched, and the file enters files_ only as the last
// step, so a failed Open leaves the number free and the count unchanged.
void FileTable::Open(int number, std::string_view dos_name, const OpenOptions& options) {
  CheckNumber(number);
  if (IsOpen(number)) throw RuntimeError(kFileAlreadyOpen, "file " + std::to_string(number));
  if (open_ >= handle_limit_) throw RuntimeError(kTooManyFiles, "handle count reached");
  const OpenMode mode = options.mode;
  if (mode == OpenMode::kRandom &&
      (options.record_length < 1 || options.record_length > kMaxRecordLength))
    throw RuntimeError(kIllegalFunction, "record length " + std::to_string(options.record_length));
  Access access = options.access.value_or(DefaultAccess(mode));
  const bool sequential_read = mode == OpenMode::kInput;
  const bool sequential_write = mode == OpenMode::kOutput || mode == OpenMode::kAppend;
  if ((sequential_read && access != Access::kRead) || (sequential_write && access == Access::kRead))
    throw RuntimeError(kIllegalFunction, "access does not fit the mode");

  auto file = std::make_unique<OpenFile>();
  file->host = host_;
  file->mode = mode;
  file->share = options.share;
  file->record_length = mode == OpenMode::kRandom ? options.record_length : 0;
  file->name = std::string(dos_name);
  // The OpenFile lives on the heap, so the reference given to the reader stays valid when the
  // pointer is moved into files_ below.
  if (mode == OpenMode::kInput) file->text = std::make_unique<TextInput>(*file);

  const DeviceKind device = DeviceOf(dos_name);
  if (device == DeviceKind::kOther)
    throw RuntimeError(kDeviceUnavailable, "device " + std::string(dos_name));
  if (device == DeviceKind::kNul) {
    // NUL is a real descriptor, so reads and writes need no special case. The disk flag stays
    // false, which keeps share markers and locks away from it.
    const int fd = host_->Open("/dev/null", O_RDWR, 0);
    if (fd < 0) RaiseHostError(-fd, "open NUL");
    file->fd = fd;
    file->access = access;
    file->host_writable = true;
  } else {
    // Only an access that writes may create the file: a random file opened with explicit read
    // access fails when the file is missing instead of leaving an empty one behind.
    const bool creates = Writes(access) && !sequential_read;
    const std::string path = drives_->Resolve(dos_name, creates).string();
    // The host descriptor is always opened for reading, which the share
    // markers need, and for writing when the host allows, which write locks
    // need; the DOS access is enforced here, not by the host.
    const int base = O_NOCTTY | O_NONBLOCK | (mode == OpenMode::kAppend ? O_APPEND : 0);
    int fd = host_->Open(path.c_str(), base | O_RDWR | (creates ? O_CREAT : 0), 0666);
    // Taken from the read-write attempt alone; it stays false after a fallback to O_RDONLY, and
    // Lock passes it on to LockRange.
    file->host_writable = fd >= 0;
    const bool read_only_host = fd == -EACCES || fd == -EROFS || fd == -EPERM;
    // A caller who only reads loses nothing by a read-only descriptor. Explicit write access and
    // the sequential output modes match neither branch, so the first refusal is raised further
    // down.
    if (read_only_host && !Writes(access)) {
      fd = host_->Open(path.c_str(), base | O_RDONLY, 0);
    } else if (read_only_host && !options.access && !sequential_write) {
      // BASIC tried read-write, then read alone.
      const int refusal = fd;
      fd = host_->Open(path.c_str(), base | O_RDONLY, 0);
      // The access is narrowed along with the descriptor, so a later Put or Write is stopped by
      // CheckWritable before it reaches the host.
      access = Access::kRead;
      file->host_read_only = true;
      // A file that is not there could not be made: the drive is
      // write-protected, not short of the file.
      if (fd == -ENOENT && creates)
        throw RuntimeError(kWriteProtected,
                           "create " + std::string(dos_name) + ": " + std::strerror(-refusal));
    }
    if (fd < 0) RaiseHostError(-fd, "open " + std::string(dos_name));
    // From here until release() a raise closes the descriptor.
    FdGuard guard(*host_, fd);
    struct stat st {};
    const int rc = host_->FStat(fd, st);
    if (rc < 0) RaiseHostError(-rc, "stat " + std::string(dos_name));
    // Turns away directories, FIFOs and device nodes, for which record offsets, truncation and a
    // length have no use.
    if (!S_ISREG(st.st_mode))
      throw RuntimeError(kPathAccessError, "not a file: " + std::string(dos_name));
    // The share claim must come before the truncation below: a file that another user has open in
    // a conflicting mode is refused with its contents intact.
    ClaimShare(*host_, fd, access, options.share, dos_name);
    if (mode == OpenMode::kOutput) {
      const int trc = host_->FTruncate(fd, 0);
      if (trc < 0) RaiseHostError(-trc, "truncate " + std::string(dos_name));
    } else if (mode == OpenMode::kAppend && st.st_size > 0) {
      char last = 0;
      const ssize_t got = host_->PRead(fd, &last, 1, st.st_size - 1);
      if (got < 0) RaiseHostError(static_cast<int>(-got), "read " + std::string(dos_name));
      if (got == 1 && last == kCtrlZ) {
        const int trc = host_->FTruncate(fd, st.st_size - 1);
        if (trc < 0) RaiseHostError(-trc, "truncate " + std::string(dos_name));
      }
    }
    // The table takes over the closing, done by Close or the destructor.
    file->fd = guard.release();
    file->access = access;
    file->disk = true;
    file->host_path = path;
  }
  files_[static_cast<size_t>(number)] = std::move(file);
  ++open_;
}

// The table takes ownership of the descriptor and closes it with the number. When a check raises,
// the descriptor is untouched and still the caller's. With disk left false, the number takes no
// locks.
void FileTable::AttachOutput(int number, int fd) {
  CheckNumber(number);
  if (IsOpen(number)) throw RuntimeError(kFileAlreadyOpen, "file " + std::to_string(number));
  if (open_ >= handle_limit_) throw RuntimeError(kTooManyFiles, "handle count reached");
  auto file = std::make_unique<OpenFile>();
  file->host = host_;
  file->fd = fd;
  file->mode = OpenMode::kOutput;
  file->access = Access::kWrite;
  file->host_writable = true;
  file->name = std::to_string(number);
  file->name.insert(0, 1, '#');  // not "#" + ...: GCC 12 warns falsely (-Wrestrict) once inlined
  files_[static_cast<size_t>(number)] = std::move(file);
  ++open_;
}

// WriteAll sends the output to the device in place of a descriptor. The device arrives by value,
// so it is destroyed if one of the checks raises.
void FileTable::AttachDevice(int number, std::unique_ptr<OutputDevice> device) {
  CheckNumber(number);
  if (IsOpen(number)) throw RuntimeError(kFileAlreadyOpen, "file " + std::to_string(number));
  if (open_ >= handle_limit_) throw RuntimeError(kTooManyFiles, "handle count reached");
  auto file = std::make_unique<OpenFile>();
  file->host = host_;
  file->mode = OpenMode::kOutput;
  file->access = Access::kWrite;
  file->name = "device " + std::to_string(number);
  file->device = std::move(device);
  files_[static_cast<size_t>(number)] = std::move(file);
  ++open_;
}

// Closing a number that is not open does nothing; only a number out of range raises.
void FileTable::Close(int number) {
  CheckNumber(number);
  // A device that fails to close keeps its number: the close can be retried.
  if (const auto& open = files_[static_cast<size_t>(number)]; open && open->device)
    open->device->Close();
  // The slot is emptied and the count lowered before the host close, so unlike a device, a
  // descriptor whose close fails still gives up its number and is not closed twice.
  std::unique_ptr<OpenFile> file = std::move(files_[static_cast<size_t>(number)]);
  if (!file) return;
  --open_;
  if (file->device) return;
  const int rc = host_->Close(file->fd);
  if (rc < 0) RaiseHostError(-rc, "close " + file->name);
}

// Goes on past failures so that one bad file does not keep the others open, then raises the first
// error met.
void FileTable::CloseAll() {
  std::optional<RuntimeError> first;
  for (int n = 1; n <= kMaxNumber; ++n) {
    try {
      Close(n);
    } catch (const RuntimeError& e) {
      if (!first) first = e;
    }
  }
  if (first) throw *first;
}

void FileTable::CheckNotLockedElsewhere(OpenFile& file, int64_t start, int64_t length) {
  // Nobody else can hold a lock where this number holds one, nor on a file
  // it opened exclusive: then the host need not be asked.
  if (!file.disk || file.share == Share::kExclusive) return;
  // One own lock must cover the whole range. With bytes 0 to 99 locked, a read of 50 to 59 returns
  // here, while one of 90 to 109 goes on to the host.
  for (const Range& own : file.locks)
    if (own.start <= start && start + length <= own.start + own.length) return;
  if (LockedElsewhere(*host_, file.fd, start, length))
    throw RuntimeError(kPermissionDenied, "locked elsewhere: " + file.name);
}

// Repeats because the host may deliver fewer bytes than asked; only a read of 0 is the end. With
// 100 bytes left, a request for 128 returns 100 and sets last_read_short, which Eof reports. A
// read that ends exactly at the end of the file does not set it.
size_t FileTable::ReadAt(OpenFile& file, int64_t offset, std::span<char> into) {
  size_t done = 0;
  while (done < into.size()) {
    const ssize_t got = host_->PRead(file.fd, into.data() + done, into.size() - done,
                                     static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (got < 0) RaiseHostError(static_cast<int>(-got), "read " + file.name);
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  file.last_read_short = done < into.size();  // the rest stays zero bytes
  return done;
}

void FileTable::WriteAt(OpenFile& file, int64_t offset, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = host_->PWrite(file.fd, bytes.data() + done, bytes.size() - done,
                                      static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (put < 0) RaiseHostError(static_cast<int>(-put), "write " + file.name);
    // A write that takes no bytes would repeat forever, so it is reported as a full disk.
    if (put == 0) RaiseHostError(ENOSPC, "write " + file.name);
    done += static_cast<size_t>(put);
  }
}

// Writes at the descriptor's own position, unlike WriteAt, which also suits descriptors that
// cannot seek, such as pipes.
void FileTable::WriteAll(OpenFile& file, std::string_view bytes) {
  if (file.device) {
    file.device->Write(bytes);
  } else {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t put = host_->Write(file.fd, bytes.data() + done, bytes.size() - done);
      if (put < 0) RaiseHostError(static_cast<int>(-put), "write " + file.name);
      if (put == 0) RaiseHostError(ENOSPC, "write " + file.name);
      done += static_cast<size_t>(put);
    }
  }
  // Reached only when all bytes were written, so a failed write leaves the column as it was. "AB"
  // moves it from 1 to 3 and CR or LF sets it back to 1; other control characters, tab included,
  // do not move it.
  for (const char c : bytes) {
    if (c == '\r' || c == '\n')
      file.column = 1;
    else if (static_cast<unsigned char>(c) >= 32)
      ++file.column;
  }
}

// A size of 0 turns read-ahead off. Forgetting the last Get means that the next one is read singly
// and only its successor can start a block.
void FileTable::SetReadAhead(int number, int64_t bytes) {
  OpenFile& file = NeedMode(number, OpenMode::kRandom);
  if (bytes < 0) throw RuntimeError(kIllegalFunction, "read-ahead " + std::to_string(bytes));
  file.read_ahead = bytes;
  file.block.clear();
  file.last_get_end = -1;
}

// Returns the record's place in the block, or null when View must read it by itself. With 128-byte
// records and a block of 4096, record 1 is read singly, record 2 loads bytes 128 to 4223, records
// 3 to 33 come from memory, and record 34 loads the next block.
const char* FileTable::ReadFromBlock(OpenFile& file, int64_t offset, int64_t length) {
  const int64_t previous_end = file.last_get_end;
  // Noted even when null is returned, since the single read that follows is what the next call is
  // measured against.
  file.last_get_end = offset + length;
  const int64_t block_end = file.block_start + static_cast<int64_t>(file.block.size);
  if (offset < file.block_start || offset + length > block_end) {
    // Only forward reading loads a block. Small gaps are allowed, up to a sixteenth of the block
    // size: 256 bytes for a block of 4096. Jumping back or far ahead reads single records, so
    // random access does not pay for whole blocks.
    const bool follows = previous_end >= 0 && offset >= previous_end &&
                         offset - previous_end <= file.read_ahead / 16;
    // While this number holds locks, no block is loaded and records are read directly.
    if (!follows || !file.disk || !file.locks.empty()) return nullptr;
    file.block.clear();
    const int64_t size = std::min(file.read_ahead, kDataLimit - offset);
    // A lock anywhere in the block rules it out, but not necessarily this record: View then checks
    // the record's own range. Records later served from a loaded block are not checked again.
    if (file.share != Share::kExclusive && LockedElsewhere(*host_, file.fd, offset, size))
      return nullptr;
    // Room empties the block first and the size is set only after ReadAt returns, so a failed read
    // leaves nothing to serve.
    file.block.size = ReadAt(file, offset, file.block.Room(static_cast<size_t>(size)));
    file.block_start = offset;
    // The record runs past the end of the file, or the block size is smaller than a record. View
    // then reads it singly, which gives the zero padding and the short-read mark.
    if (length > static_cast<int64_t>(file.block.size)) return nullptr;
  }
  // Loading a block near the end of the file sets the short-read flag although this record is
  // complete; clearing it keeps Eof about the record and not about the block.
  file.last_read_short = false;
  return file.block.data() + (offset - file.block_start);
}

std::string FileTable::Get(int number, int64_t record) { return std::string(View(number, record)); }

// The view points into the block or into file.record, so the next View or Get on this number may
// overwrite it and closing the file frees it; Get returns a copy instead.
std::string_view FileTable::View(int number, int64_t record) {
  OpenFile& file = NeedMode(number, OpenMode::kRandom);
  if (!Reads(file.access))
    throw RuntimeError(kPathAccessError, "not open for reading: " + file.name);
  const int64_t length = file.record_length;
  // The last record must fit whole below the limit, and dividing avoids an overflow in the
  // product. If the limit were 1000 and the length 128, the highest record would be 872 / 128 + 1
  // = 7, bytes 768 to 895.
  if (record < 1 || record > (kDataLimit - length) / length + 1)
    throw RuntimeError(kBadRecordNumber, "record " + std::to_string(record));
  const int64_t offset = (record - 1) * length;
  const auto size = static_cast<size_t>(length);
  if (file.read_ahead > 0) {
    if (const char* at = ReadFromBlock(file, offset, length)) return {at, size};
  }
  CheckNotLockedElsewhere(file, offset, length);
  // Filled with zeros first, because ReadAt leaves the part beyond the end of the file untouched.
  file.record.assign(size, '\0');
  ReadAt(file, offset, file.record);
  return file.record;
}

void FileTable::Put(int number, int64_t record, std::string_view bytes) {
  OpenFile& file = NeedMode(number, OpenMode::kRandom);
  CheckWritable(file.access, file.host_read_only, file.name);
  const int64_t length = file.record_length;
  if (record < 1 || record > (kDataLimit - length) / length + 1)
    throw RuntimeError(kBadRecordNumber, "record " + std::to_string(record));
  const int64_t offset = (record - 1) * length;
  CheckNotLockedElsewhere(file, offset, length);
  // Dropped before the write, so that even a write failing halfway leaves no outdated record to be
  // served.
  file.block.clear();
  // Exactly one record is written: longer data is cut, and 10 bytes in a record of 128 are
  // followed by 118 zeros.
  std::string padded(bytes.substr(0, static_cast<size_t>(length)));
  padded.resize(static_cast<size_t>(length), '\0');
  WriteAt(file, offset, padded);
}

int FileTable::RecordLength(int number) const {
  return NeedMode(number, OpenMode::kRandom).record_length;
}

// The result has the length asked for, with zeros beyond the end of the file; Eof tells afterwards
// whether the read came short.
std::string FileTable::Read(int number, int64_t offset, int64_t length) {
  OpenFile& file = NeedMode(number, OpenMode::kBinary);
  if (!Reads(file.access))
    throw RuntimeError(kPathAccessError, "not open for reading: " + file.name);
  if (length < 0) throw RuntimeError(kIllegalFunction, "negative length");
  // The length is known not to be negative by now, so the subtraction cannot overflow as offset +
  // length could.
  if (offset < 0 || offset > kDataLimit - length)
    throw RuntimeError(kBadRecordNumber, "offset " + std::to_string(offset));
  // An empty read touches no byte, so no lock can stand in its way.
  if (length > 0) CheckNotLockedElsewhere(file, offset, length);
  std::string bytes(static_cast<size_t>(length), '\0');
  ReadAt(file, offset, bytes);
  return bytes;
}

// The bytes go out as given, neither cut nor padded as in Put, and writing past the end extends
// the file.
void FileTable::Write(int number, int64_t offset, std::string_view bytes) {
  OpenFile& file = NeedMode(number, OpenMode::kBinary);
  CheckWritable(file.access, file.host_read_only, file.name);
  const auto length = static_cast<int64_t>(bytes.size());
  if (offset < 0 || offset > kDataLimit - length)
    throw RuntimeError(kBadRecordNumber, "offset " + std::to_string(offset));
  if (length > 0) CheckNotLockedElsewhere(file, offset, length);
  file.block.clear();
  WriteAt(file, offset, bytes);
}

// Shares its reader with InputItem, so either call goes on where the other stopped.
std::string FileTable::LineInput(int number) {
  return NeedMode(number, OpenMode::kInput).text->ReadLine();
}

std::string FileTable::InputItem(int number) {
  return NeedMode(number, OpenMode::kInput).text->ReadItem();
}

void FileTable::Print(int number, std::string_view text) {
  WriteAll(NeedMode(number, OpenMode::kOutput), text);
}

// Text and line end go through a single WriteAll call, which leaves the column at 1.
void FileTable::PrintLine(int number, std::string_view text) {
  std::string line(text);
  line += "\r\n";
  WriteAll(NeedMode(number, OpenMode::kOutput), line);
}

int64_t FileTable::Column(int number) const { return NeedMode(number, OpenMode::kOutput).column; }

// Asks the host each time, so growth by other processes is seen. What is not a regular file, such
// as NUL or a pipe, has length 0.
int64_t FileTable::Length(int number) const {
  const OpenFile& file = Need(number);
  struct stat st {};
  const int rc = host_->FStat(file.fd, st);
  if (rc < 0) RaiseHostError(-rc, "stat " + file.name);
  return S_ISREG(st.st_mode) ? static_cast<int64_t>(st.st_size) : 0;
}

// For random and binary files this tells whether the last read came short, so it is false before
// the first read. Input files ask the text reader, and output files are at their end at all times.
bool FileTable::Eof(int number) {
  OpenFile& file = Need(number);
  switch (file.mode) {
    case OpenMode::kInput:
      return file.text->AtEnd();
    case OpenMode::kRandom:
    case OpenMode::kBinary:
      return file.last_read_short;
    case OpenMode::kOutput:
    case OpenMode::kAppend:
      break;
  }
  return true;
}

// Turns a 1-based inclusive span into a byte range: records 3 to 5 of 128 bytes give start 256 and
// length 384. Binary files count single bytes; for sequential files first and last are ignored.
FileTable::Range FileTable::LockRangeOf(const OpenFile& file, int64_t first, int64_t last) const {
  if (file.mode == OpenMode::kRandom || file.mode == OpenMode::kBinary) {
    const int64_t unit = file.mode == OpenMode::kRandom ? file.record_length : 1;
    if (first < 1 || last < first || last > kDataLimit / unit)
      throw RuntimeError(kBadRecordNumber,
                         "lock " + std::to_string(first) + "-" + std::to_string(last));
    return Range{(first - 1) * unit, (last - first + 1) * unit};
  }
  return Range{0, kWholeFile};  // sequential files lock as a whole
}

void FileTable::Lock(int number, Range range) {
  OpenFile& file = Need(number);
  if (!file.disk) throw RuntimeError(kBadFileMode, "no locks on " + file.name);
  // Ranges that merely touch are allowed: 0 to 127 and 128 to 255 do not overlap. Keeping a
  // number's own ranges apart means that Unlock can find no more than one exact match.
  for (const Range& own : file.locks)
    if (range.start < own.start + own.length && own.start < range.start + range.length)
      throw RuntimeError(kIllegalFunction, "range already locked by this file: " + file.name);
  LockRange(*host_, file.fd, range.start, range.length, file.host_writable);
  // Recorded only once LockRange has returned, so a refused lock leaves no entry behind.
  file.locks.push_back(range);
  // Bytes read ahead before the lock may have been changed by others since; under the lock they
  // must be read afresh.
  file.block.clear();
}

// Takes back only a range exactly as it was locked: after locking records 1 to 10, unlocking 1 to
// 5 raises and the lock stays.
void FileTable::Unlock(int number, Range range) {
  OpenFile& file = Need(number);
  if (!file.disk) throw RuntimeError(kBadFileMode, "no locks on " + file.name);
  for (auto it = file.locks.begin(); it != file.locks.end(); ++it) {
    if (it->start == range.start && it->length == range.length) {
      UnlockRange(*host_, file.fd, range.start, range.length);
      // Erasing invalidates the iterator, so the loop must be left at once.
      file.locks.erase(it);
      file.block.clear();
      return;
    }
  }
  throw RuntimeError(kIllegalFunction, "range not locked by this file: " + file.name);
}

void FileTable::LockRecord(int number, int64_t first, int64_t last) {
  Lock(number, LockRangeOf(Need(number), first, last));
}

void FileTable::UnlockRecord(int number, int64_t first, int64_t last) {
  Unlock(number, LockRangeOf(Need(number), first, last));
}

// The same range that LockRangeOf gives for sequential files, so on those LockRecord and
// UnlockFile match each other.
void FileTable::LockFile(int number) { Lock(number, Range{0, kWholeFile}); }

void FileTable::UnlockFile(int number) { Unlock(number, Range{0, kWholeFile}); }

// The file is opened first to learn what it is and whether others have it open, so a file that the
// host will not let us read cannot be killed either.
void Kill(const Drives& drives, std::string_view dos_name, HostFiles& host) {
  const std::string path = drives.Resolve(dos_name, false).string();
  const int fd = host.Open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK, 0);
  if (fd < 0) RaiseHostError(-fd, "kill " + std::string(dos_name));
  {
    // The inner block ends before the unlink, so our own descriptor is closed by then.
    FdGuard guard(host, fd);
    struct stat st {};
    const int rc = host.FStat(fd, st);
    if (rc < 0) RaiseHostError(-rc, "stat " + std::string(dos_name));
    if (S_ISDIR(st.st_mode)) throw RuntimeError(kPathAccessError, "kill of a directory");
    // DOS refused to delete a file that is open; the host would not.
    if (OpenElsewhere(host, fd)) throw RuntimeError(kPermissionDenied, "kill of an open file");
  }
  const int rc = host.Unlink(path.c_str());
  if (rc < 0) RaiseHostError(-rc, "kill " + std::string(dos_name));
}

void Copy(const Drives& drives, std::string_view from, std::string_view to, HostFiles& host) {
  constexpr int64_t kPiece = 16384;
  if (DeviceOf(from) == DeviceKind::kNone && DeviceOf(to) == DeviceKind::kNone) {
    // Truncating the destination would destroy the source.
    struct stat a {
    }, b{};
    const std::string src = drives.Resolve(from, false).string();
    const std::string dst = drives.Resolve(to, true).string();
    // A destination that does not exist yet fails the second Stat and so passes. Comparing device
    // and inode also catches two names linked to one file.
    if (host.Stat(src.c_str(), a) == 0 && host.Stat(dst.c_str(), b) == 0 && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino)
      throw RuntimeError(kPathAccessError, "copy onto itself: " + std::string(to));
  }
  // A table of its own, so numbers 1 and 2 cannot clash with files the caller has open.
  FileTable table(drives, host);
  table.Open(1, from, OpenOptions{OpenMode::kBinary, Access::kRead, Share::kDenyWrite, 0});
  table.Open(2, to, OpenOptions{OpenMode::kOutput, Access::kWrite, Share::kDenyWrite, 0});
  // Both opens stand outside the try: if the destination is refused, for instance by its share
  // mode, the handler does not run and the existing file is not deleted.
  try {
    // The length is taken once, so what is added during the copy is left out. A source of 40000
    // bytes goes over in pieces of 16384, 16384 and 7232.
    const int64_t length = table.Length(1);
    for (int64_t offset = 0; offset < length; offset += kPiece)
      table.Print(2, table.Read(1, offset, std::min(kPiece, length - offset)));
    // Closing inside the try makes a failed close count as a failed copy, which removes the
    // destination.
    table.CloseAll();
  } catch (const RuntimeError&) {
    // Errors from this second closing are swallowed so that the caller gets the one that stopped
    // the copy.
    try {
      table.CloseAll();
    } catch (const RuntimeError&) {
    }
    // Removes the incomplete destination, after the files are closed; a device has no file to
    // remove.
    if (DeviceOf(to) == DeviceKind::kNone) host.Unlink(drives.Resolve(to, true).c_str());
    throw;
  }
}

// Devices, directories and names below a missing directory count as not existing. Other failures,
// such as an unmapped drive or a bad name, still raise, so false does not hide them.
bool Exists(const Drives& drives, std::string_view dos_name, HostFiles& host) {
  if (DeviceOf(dos_name) != DeviceKind::kNone) return false;
  std::string path;
  try {
    path = drives.Resolve(dos_name, false).string();
  } catch (const RuntimeError& e) {
    if (e.number() == kPathNotFound) return false;
    throw;
  }
  struct stat st {};
  if (const int rc = host.Stat(path.c_str(), st); rc < 0) {
    if (rc == -ENOENT || rc == -ENOTDIR) return false;
    RaiseHostError(-rc, "stat " + std::string(dos_name));
  }
  return !S_ISDIR(st.st_mode);
}

// Returns nothing in the same cases where Exists returns false, and raises in the others.
std::optional<std::int64_t> ModifiedTime(const Drives& drives, std::string_view dos_name,
                                         HostFiles& host) {
  if (DeviceOf(dos_name) != DeviceKind::kNone) return std::nullopt;
  std::string path;
  try {
    path = drives.Resolve(dos_name, false).string();
  } catch (const RuntimeError& e) {
    if (e.number() == kPathNotFound) return std::nullopt;
    throw;
  }
  struct stat st {};
  if (const int rc = host.Stat(path.c_str(), st); rc < 0) {
    if (rc == -ENOENT || rc == -ENOTDIR) return std::nullopt;
    RaiseHostError(-rc, "stat " + std::string(dos_name));
  }
  if (S_ISDIR(st.st_mode)) return std::nullopt;
  // Nanoseconds since the epoch: 2 seconds and 5 nanoseconds give 2000000005. The cast makes the
  // product 64 bits wide whatever the size of time_t.
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

void MakeDir(const Drives& drives, std::string_view dos_name, HostFiles& host) {
  const std::string path = drives.Resolve(dos_name, true).string();
  const int rc = host.MakeDir(path.c_str(), 0777);
  // Resolve has already found the parent, so this covers one that vanished in between, and reports
  // it as a missing path.
  if (rc == -ENOENT) throw RuntimeError(kPathNotFound, "mkdir " + std::string(dos_name));
  if (rc < 0) RaiseHostError(-rc, "mkdir " + std::string(dos_name));
}

}  // namespace suite::dos
