#include "tables/table_index.h"

#include "runtime/basic/text.h"
#include "runtime/index/command_text.h"
#include "shared/error_trap.h"

namespace suite::tables {
namespace {

// The index name without its drive, as the error box names it.
std::string Shown(std::string_view name) {
  const std::size_t colon = name.find(':');
  return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

}  // namespace

std::int16_t RebuildTableIndex(core::Runtime& rt, std::string_view name) {
  float number = 0;
  const std::int16_t created =
      core::DbCommand(rt, index::Create(name, kTableKeyLength, 1, kTableIndexChannel), number);
  core::DbCommand(rt, index::Open(name, kTableIndexChannel), number);
  return created;
}

TableIndexBuild::TableIndexBuild(core::Runtime& rt, std::string name)
    : rt_(rt), name_(std::move(name)) {
  Start();
}

TableIndexBuild::~TableIndexBuild() {
  float number = 0;
  core::DbCommand(rt_, index::EndRebuild(), number);
}

void TableIndexBuild::Start() {
  float number = 0;
  core::DbCommand(rt_, index::BeginRebuild(), number);
  // A create that failed leaves nothing for the keys to go into.
  failed_ = RebuildTableIndex(rt_, name_) != 0;
}

void TableIndexBuild::Send(const std::string& command) {
  float number = 0;
  if (core::DbCommand(rt_, command, number) != 0) failed_ = true;
}

void TableIndexBuild::Add(std::string_view code) {
  codes_.push_back(basic::LeftText(std::string(code) + "  ", kTableKeyLength));
  Send(index::Build(codes_.back()));
}

void TableIndexBuild::Commit() {
  Send(index::Commit());
  bool again = false;
  shared::Attempt(rt_, [&] {
    if (again) {
      Start();
      for (const std::string& code : codes_) Send(index::Build(code));
      Send(index::Commit());
    }
    again = true;
    if (failed_) throw RuntimeError(kIndexFailure, "index " + name_ + " not rebuilt", Shown(name_));
  });
}

}  // namespace suite::tables
