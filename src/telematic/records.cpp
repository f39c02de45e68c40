#include "telematic/records.h"

#include <string>

#include "runtime/basic/numbers.h"
#include "runtime/basic/text.h"

namespace suite::telematic {
namespace {

struct Constant {
  int field;
  std::string_view value;
};

void ClearFields(archive::ArchiveLibrary& library, int slot) {
  const int count = library.SlotAt(slot).FieldCount();
  for (int f = 1; f <= count; ++f) library.SetField(slot, f, "");
}

void SetConstants(archive::ArchiveLibrary& library, int slot,
                  std::initializer_list<Constant> constants) {
  for (const Constant& c : constants) library.SetField(slot, c.field, c.value);
}

void RunList(archive::ArchiveLibrary& library, int slot, const MappingLine* line) {
  for (; line->target != 0; ++line)
    library.SetField(slot, line->target,
                     FormatValue(library.GetField(line->slot, line->field), line->code));
}

std::string CompanyItem(const handover::SharedBlock& block, std::size_t item) {
  return block.company_data[item];
}

}  // namespace

bool IsNaturalPerson(const handover::SharedBlock& block) {
  return basic::UpperCase(block.company_data[4]) == "S";
}

void BuildRecordA(archive::ArchiveLibrary& library) {
  ClearFields(library, kSlotA);
  SetConstants(library, kSlotA, {{1, "A"}, {7, "0000"}, {8, "0000"}, {12, "A"}, {13, kLineEnd}});
  RunList(library, kSlotA, kRecordAList);
}

void BuildRecordB(archive::ArchiveLibrary& library, const handover::SharedBlock& block,
                  const PersonName& person) {
  ClearFields(library, kSlotB);
  SetConstants(library, kSlotB,
               {{1, "B"}, {7, kProducerCode}, {8, "1"}, {50, "A"}, {51, kLineEnd}});
  library.SetField(kSlotB, 2, CompanyItem(block, 13));
  library.SetField(kSlotB, 13, CompanyItem(block, 14));
  library.SetField(kSlotB, 14, CompanyItem(block, 15));
  if (IsNaturalPerson(block)) {
    library.SetField(kSlotB, 10, person.surname);
    library.SetField(kSlotB, 11, person.first_name);
  } else {
    library.SetField(
        kSlotB, 9,
        basic::UpperCase(std::string(basic::WithoutTrailingBlanks(CompanyItem(block, 2))) + " " +
                         CompanyItem(block, 3)));
  }
  RunList(library, kSlotB, kRecordBList);
  if (basic::UpperCase(library.GetField(kSettingsSlot, 35)) == "S")
    SetConstants(library, kSlotB,
                 {{38, ""}, {39, "00000"}, {40, "0"}, {41, "0"}, {42, "00000000"}, {43, "0"}});
}

void BuildRecordZ(archive::ArchiveLibrary& library, int b_count) {
  ClearFields(library, kSlotZ);
  SetConstants(library, kSlotZ, {{1, "Z"}, {5, "A"}, {6, kLineEnd}});
  library.SetField(kSlotZ, 3, FormatValue(basic::IntegerText(b_count), "N9"));
  RunList(library, kSlotZ, kRecordZList);
}

}  // namespace suite::telematic
