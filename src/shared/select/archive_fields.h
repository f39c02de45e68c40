// The archive slots as the filter sees them: each slot's current record,
// field by field, through the archive library.
#pragma once

#include <string>

#include "shared/archive/archive_library.h"
#include "shared/filter/filter.h"

namespace suite::select {

class ArchiveFields : public filter::FieldSource {
 public:
  explicit ArchiveFields(archive::ArchiveLibrary& library) : library_(library) {}

  std::string GetField(int slot, int field) override { return library_.GetField(slot, field); }
  int FieldCount(int slot) override { return library_.SlotAt(slot).FieldCount(); }
  char FieldType(int slot, int field) override {
    if (field < 0 || field > archive::MaxFields) return ' ';
    return library_.SlotAt(slot).field_defs[static_cast<size_t>(field)].type;
  }

 private:
  archive::ArchiveLibrary& library_;
};

}  // namespace suite::select
