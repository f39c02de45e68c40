/*
 * Fills the demo intermediary's settings by field number and encodes them as one record of 598
 * characters, the sum of the field widths.
 */
#include "suite/mkcompany/telematic_settings.h"

#include "suite/mkcompany/check_codes.h"

namespace suite::company {

std::string TelematicSettings::Encode() const {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t width = static_cast<std::size_t>(kTelematicWidths[i]);
    // Cutting and padding give every field its exact width; one character more or less would shift
    // all the fields after it.
    std::string field = fields[i].substr(0, width);
    field.resize(width, ' ');
    record += field;
  }
  return record;
}

TelematicSettings DemoTelematicSettings(char drive, int year) {
  TelematicSettings s;
  // Two digits that wrap at the century: 2003 gives 04, 2099 gives 00.
  const int next = (year + 1) % 100;
  s.Field(1) =
      std::string("IVC") + static_cast<char>('0' + next / 10) + static_cast<char>('0' + next % 10);
  s.Field(2) = "10";
  // Computed from the same name and birth date as fields 5, 6 and 8, so these must change
  // together.
  s.Field(3) = FiscalCode("ROSSI", "MARIO", BirthData{1960, 5, 12, false, "F205"});
  s.Field(4) = "STUDIO ROSSI";
  s.Field(5) = "ROSSI";
  s.Field(6) = "MARIO";
  s.Field(7) = "M";
  s.Field(8) = "12/05/60";
  s.Field(9) = "MILANO";
  s.Field(10) = "MI";
  s.Field(11) = "VIA ROMA";
  s.Field(12) = "10";
  s.Field(13) = "20121";
  s.Field(14) = "MILANO";
  s.Field(15) = "MI";
  s.Field(16) = "02 1234567";
  s.Field(25) = "01";
  s.Field(27) = "00123";
  s.Field(34) = std::string(1, drive) + ":\\IVC\\";
  s.Field(35) = "N";
  return s;
}

}  // namespace suite::company
