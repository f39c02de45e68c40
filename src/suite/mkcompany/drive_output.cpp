/*
 * Writes whole files and indexes through the DOS layer and the index engine. SequentialFile
 * gathers appended bytes in memory and flushes them in large pieces, and must be closed for the
 * last piece to be written. IndexLoad works in two steps, collecting keys first and sending them
 * all in Write. WriteTextFile does its whole job in one call.
 */
#include "suite/mkcompany/drive_output.h"

#include "runtime/basic/codec.h"
#include "runtime/dos/closing_guard.h"
#include "runtime/error.h"
#include "runtime/index/command_text.h"

namespace suite::company {

namespace {

// The number of `name`, made afresh and open for writing.
int OpenAfresh(const DriveAccess& drive, const std::string& name) {
  // Binary mode does not empty an existing file as output mode does, so the old one is removed
  // first.
  if (dos::Exists(drive.drives, name)) dos::Kill(drive.drives, name);
  const int number = drive.files.FreeFile();
  dos::OpenOptions options;
  options.mode = dos::OpenMode::kBinary;
  options.access = dos::Access::kReadWrite;
  options.share = dos::Share::kDenyWrite;  // nobody writes it while it is made
  drive.files.Open(number, name, options);
  return number;
}

}  // namespace

// The file is opened while file_ is initialised, using drive_ and name_, so both must stay
// declared before it in the class.
SequentialFile::SequentialFile(const DriveAccess& drive, std::string dos_name)
    : drive_(drive), name_(std::move(dos_name)), file_(drive_.files, OpenAfresh(drive_, name_)) {
  buffer_.reserve(kPiece);
}

void SequentialFile::Append(std::string_view bytes) {
  if (file_.number() == 0) Raise(kBadFileNumber, name_ + " is closed");
  buffer_ += bytes;
  // The whole buffer goes out, not just kPiece bytes: after three appends of 400,000 bytes, one
  // write of 1,200,000 follows.
  if (buffer_.size() >= kPiece) Flush();
}

void SequentialFile::Flush() {
  if (buffer_.empty()) return;
  // `written_` is the offset of the next piece and moves on only after Write has returned.
  drive_.files.Write(file_.number(), written_, buffer_);
  written_ += static_cast<std::int64_t>(buffer_.size());
  buffer_.clear();
}

void SequentialFile::Close() {
  if (file_.number() == 0) return;
  Flush();
  file_.Close();
}

void IndexLoad::Add(std::string_view key) {
  if (key.find('\\') != std::string_view::npos)
    Raise(kIllegalFunction, "an index key cannot hold \"\\\": " + std::string(key));
  // Every key takes exactly key_length_ characters, so Write can find key r at r * length without
  // separators. With length 2, "1" and "22" are kept as "1 22".
  keys_ += basic::FitText(key, static_cast<std::size_t>(key_length_));
  ++records_;
}

void IndexLoad::Write(const DriveAccess& drive, const std::string& name, int handle) const {
  SendOrRaise(drive, index::Create(name, key_length_, 1, handle));
  const auto length = static_cast<std::size_t>(key_length_);
  const std::string_view keys = keys_;
  for (std::int64_t r = 0; r < records_; ++r)
    SendOrRaise(drive, index::Build(keys.substr(static_cast<std::size_t>(r) * length, length)));
  SendOrRaise(drive, index::Commit());
}

void WriteTextFile(const DriveAccess& drive, const std::string& dos_name, std::string_view text) {
  const int number = drive.files.FreeFile();
  dos::OpenOptions options;
  options.mode = dos::OpenMode::kOutput;
  drive.files.Open(number, dos_name, options);
  // From here the guard closes the file if Print raises. The explicit Close below lets a failure
  // on closing reach the caller.
  dos::ClosingGuard file(drive.files, number);
  drive.files.Print(number, text);
  file.Close();
}

float SendOrRaise(const DriveAccess& drive, std::string_view command, float number) {
  const std::int16_t status = drive.index.Command(command, number);
  if (status != 0)
    Raise(kIndexFailure, "index command " + std::string(command.substr(0, 40)) + " gave status " +
                             std::to_string(status));
  return number;
}

}  // namespace suite::company
