#include "runtime/index/engine.h"

#include "runtime/error.h"
#include "runtime/index/engine_impl.h"

namespace suite::index {

Engine::Engine(Resolver resolve, EngineOptions options)
    : impl_(std::make_unique<Impl>(std::move(resolve), std::move(options))) {}
Engine::~Engine() = default;
Engine::Engine(Engine&&) noexcept = default;
Engine& Engine::operator=(Engine&&) noexcept = default;

int16_t Engine::Command(std::string_view text, float& number) {
  try {
    return ToInt(impl_->Run(text, number));
  } catch (...) {
    // Only running out of memory gets here: every other failure is a status.
    return ToInt(Status::kStoreFailure);
  }
}

int Engine::KeyLength(int h) { return impl_->KeyLength(h); }

int Engine::Impl::KeyLength(int h) {
  if (h < 1 || h > kMaxHandles || !handles_[static_cast<size_t>(h)].is_open()) return 0;
  Handle& handle = handles_[static_cast<size_t>(h)];
  if (Ready(handle) != Status::kDone) return 0;
  return handle.view.layout().key_length;
}

namespace {

// The name "C" notes in an index: its file's base name in upper case.
std::string BuiltFor(const std::filesystem::path& path) {
  std::string name = path.stem().string();
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name.size() <= kMaxBuiltForLength ? name : std::string();
}

}  // namespace

Engine::Impl::Impl(Resolver resolve, EngineOptions options)
    : resolve_(std::move(resolve)),
      files_(options.files ? std::move(options.files)
                           : std::make_shared<FileRegistry>(
                                 options.initial_map_bytes,
                                 options.host ? *options.host : dos::RealHostFiles())) {}

Engine::Impl::~Impl() {
  // Handles before the files they read, builds with them.
  for (Handle& h : handles_) h.Close();
  builds_.clear();
}

Status Engine::Impl::Run(std::string_view text, float& number) {
  if (text.size() < 2 || text[1] != '\\') return Status::kBadCommand;
  std::string_view rest = text.substr(2);
  switch (text[0]) {
    case 'X':
      return Start(rest);
    case 'K':
      return CloseAll(rest);
    case 'O':
      return Open(rest);
    case 'C':
      return Create(rest);
    case 'G':
      return Go(rest, number, false);
    case 'S':
      return Go(rest, number, true);
    case 'F':
      return First(rest, number);
    case 'N':
      return Next(rest, number);
    case 'P':
      return Previous(rest, number);
    case 'T':
      return Count(rest, number);
    case 'I':
      return Insert(rest, number);
    case 'R':
      return Replace(rest);
    case 'D':
      return Remove(rest);
    case 'B':
      return Add(rest, number);
    case 'Y':
      return Rebuild(rest);
    case 'W':
      return Commit(rest);
    default:
      return Status::kBadCommand;
  }
}

Status Engine::Impl::Start(std::string_view rest) {
  if (rest != "0") return Status::kBadCommand;
  CloseAll("0");
  rebuilding_ = false;
  return Status::kDone;
}

Status Engine::Impl::CloseAll(std::string_view rest) {
  if (rest != "0") return Status::kBadCommand;
  // Flushed here even when another engine sharing the registry keeps the
  // file open: "K\0" is where a program hands its indexes over. A file
  // nothing was committed to since its last flush is left alone.
  std::vector<std::shared_ptr<IndexFile>> files;
  for (Handle& h : handles_) {
    if (h.is_open()) files.push_back(h.view.file());
    h.Close();
  }
  ForgetBuilds();
  for (const auto& file : files) file->Sync();
  return Status::kDone;
}

Status Engine::Impl::Rebuild(std::string_view rest) {
  if (rest == "0") {
    rebuilding_ = true;
  } else if (rest == "3") {
    rebuilding_ = false;
  } else {
    return Status::kBadCommand;
  }
  ForgetBuilds();
  return Status::kDone;
}

Status Engine::Impl::Resolve(std::string_view name, bool create, std::filesystem::path& out) {
  std::string dos = IndexFileName(name);
  if (dos.empty()) return Status::kBadName;
  try {
    out = resolve_(dos, create);
  } catch (const RuntimeError& e) {
    if (!create && (e.number() == kFileNotFound || e.number() == kPathNotFound))
      return Status::kIndexMissing;
    return Status::kBadName;
  } catch (...) {
    return Status::kBadName;
  }
  return out.empty() ? Status::kBadName : Status::kDone;
}

Status Engine::Impl::HandleOf(std::string_view field, Handle*& out) {
  uint32_t h = 0;
  if (!ParseDigits(field, h)) return Status::kBadCommand;
  if (h < 1 || h > static_cast<uint32_t>(kMaxHandles)) return Status::kBadHandle;
  if (!handles_[h].is_open()) return Status::kNotOpen;
  out = &handles_[h];
  return Status::kDone;
}

Status Engine::Impl::Open(std::string_view rest) {
  std::string_view field;
  if (!TakeLast(rest, field) || rest.empty()) return Status::kBadCommand;
  uint32_t h = 0;
  if (!ParseDigits(field, h)) return Status::kBadCommand;
  if (h < 1 || h > static_cast<uint32_t>(kMaxHandles)) return Status::kBadHandle;
  std::filesystem::path path;
  if (Status s = Resolve(rest, false, path); s != Status::kDone) return s;
  std::shared_ptr<IndexFile> file;
  if (Status s = files_->Acquire(path, false, file); s != Status::kDone) return s;
  Handle& handle = handles_[h];
  handle.Close();
  handle.view.Open(std::move(file));
  if (Status s = Ready(handle); s != Status::kDone) {
    handle.Close();
    return s;
  }
  const std::string& built_for = handle.view.layout().built_for;
  if (!built_for.empty() && built_for != BuiltFor(path)) {
    handle.Close();
    return Status::kOtherFile;
  }
  return Status::kDone;
}

Status Engine::Impl::Create(std::string_view rest) {
  std::string_view h_field, type, n_field, len_field;
  if (!TakeLast(rest, h_field) || !TakeLast(rest, type) || !TakeLast(rest, n_field) ||
      !TakeLast(rest, len_field) || rest.empty())
    return Status::kBadCommand;
  uint32_t h = 0, length = 0, count = 0;
  if (!ParseDigits(h_field, h) || !ParseDigits(len_field, length) || !ParseDigits(n_field, count))
    return Status::kBadCommand;
  if (h < 1 || h > static_cast<uint32_t>(kMaxHandles)) return Status::kBadHandle;
  if (length < 1 || length > kMaxKeyLength || count < 1 || count > kMaxKeys || type != "A")
    return Status::kBadLayout;
  std::filesystem::path path;
  if (Status s = Resolve(rest, true, path); s != Status::kDone) return s;
  std::shared_ptr<IndexFile> file;
  if (Status s = files_->Acquire(path, true, file); s != Status::kDone) return s;

  Layout layout{static_cast<uint16_t>(length), static_cast<uint16_t>(count), 0, BuiltFor(path)};
  Status s = file->Write([&](WriteTxn& w) {
    Layout old;
    switch (w.Meta(old)) {
      case MetaState::kForeign:
        return Status::kNotOurs;
      case MetaState::kFailed:
        return Status::kStoreFailure;
      case MetaState::kOurs:
        // In a rebuild the old content stays until "W\1" replaces it.
        if (rebuilding_) return Status::kDone;
        break;
      case MetaState::kEmpty:
        break;
    }
    if (!w.Clear() || !w.PutMeta(layout)) return Status::kStoreFailure;
    return Status::kDone;
  });
  if (s != Status::kDone) return s;

  Handle& handle = handles_[h];
  handle.Close();
  handle.view.Open(file);
  std::erase_if(builds_, [&](const Build& b) { return b.file() == file; });
  builds_.emplace_back(file, layout, rebuilding_);
  return Status::kDone;
}

}  // namespace suite::index
