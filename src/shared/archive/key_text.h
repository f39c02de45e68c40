// Keys of an archive, built from the current record by the layout's key
// part definitions.
//
// Key k of a slot is made of the part definitions key_parts[4(k-1)+1 ..
// 4(k-1)+4]. A part is a kind character, a field number and optionally ","
// and a length:
//   "@"  the field's text read as a number, written as BASIC writes it
//        (a blank in the sign position of a positive value) and right-
//        aligned with blanks in the length: @3,5 on 42 is "   42";
//   "$"  the field's text padded with blanks or cut to the field's width,
//        then cut to the length; a "D" field is first turned into YYMMDD.
// Without a length a part takes what is left of the key length; an explicit
// length is cut to what is left too. The key is the parts one after
// another, up to the first empty definition.
//
// The whole key is empty when a part names no field of the archive (below 1
// or above the field count), has a kind other than "@" and "$", or when the
// key number is above the slot's key count. A key number outside
// 1..MaxKeys is Subscript out of range (9).
#pragma once

#include <functional>
#include <string>

#include "shared/archive/slot.h"

namespace suite::archive {

// GetField of the slot's current record.
using FieldReader = std::function<std::string(int field)>;

std::string BuildKey(const Slot& slot, int key, const FieldReader& field_text);

}  // namespace suite::archive
