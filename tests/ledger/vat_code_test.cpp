#include "ledger/vat_code.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "runtime/basic/codec.h"
#include "runtime/basic/test_seed.h"
#include "runtime/error.h"

namespace suite::ledger {
namespace {

std::string HandWrittenCode() {
  std::string r;
  r += "A ";                                // 0 VatCode
  r += std::string("\x00\x00\xA0\x41", 4);  // 2 VatRate 20
  r += std::string("\x00\x00\x90\x40", 4);  // 6 NonDeductiblePct 4.5
  r += "ALIQUOTA ORDINARIA GI\x85 20%  ";   // 10 VatDescription (28)
  r += "P";                                 // 38 SpecialRegime
  r += "1";                                 // 39 AnnexKind
  return r;
}

TEST(VatCodeRecord, FieldsAtTheirOffsets) {
  const std::string bytes = HandWrittenCode();
  ASSERT_EQ(bytes.size(), 40u);
  const VatCodeRecord r = VatCodeRecord::Decode(bytes);
  EXPECT_EQ(r.vat_code, "A ");
  EXPECT_EQ(r.vat_rate, 20.0f);
  EXPECT_EQ(r.non_deductible_pct, 4.5f);
  EXPECT_EQ(r.vat_description, "ALIQUOTA ORDINARIA GI\x85 20%  ");
  EXPECT_EQ(r.special_regime, kRegimeProRata);
  EXPECT_EQ(r.annex_kind, kAnnexTaxable);

  std::string out(40, '\0');
  r.Encode(out);
  EXPECT_EQ(out, bytes);
}

TEST(VatCodeRecord, EncodePadsAndCutsTheTexts) {
  VatCodeRecord r;
  r.vat_code = "A";
  r.vat_rate = 4.0f;
  r.vat_description = "ESENTE ART.10 CON UNA DESCRIZIONE TROPPO LUNGA";
  r.annex_kind = kAnnexExempt;
  std::string out(40, '\0');
  r.Encode(out);
  EXPECT_EQ(out.substr(0, 2), "A ");
  EXPECT_EQ(basic::GetSingle(out, 2), 4.0f);
  EXPECT_EQ(basic::GetSingle(out, 6), 0.0f);
  EXPECT_EQ(out.substr(10, 28), "ESENTE ART.10 CON UNA DESCRI");
  EXPECT_EQ(out.substr(38), " 2");
}

TEST(VatCodeRecord, KeyIsUpperCaseInTwoCharacters) {
  struct Case {
    std::string code;
    std::string key;
  };
  const Case cases[] = {{"a", "A "},   {"iv", "IV"}, {"A ", "A "},
                        {"abc", "AB"}, {"", "  "},   {"\x85", "\x85 "}};
  for (const Case& c : cases) EXPECT_EQ(VatCodeKey(c.code), c.key) << c.code;
}

TEST(VatCodeRecord, RoundTripKeepsEveryByte) {
  std::mt19937_64 rng(basic::TestSeed());
  for (int i = 0; i < 500; ++i) {
    std::string bytes(VatCodeRecord::kLength, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xFF);
    std::string out(VatCodeRecord::kLength, '\0');
    VatCodeRecord::Decode(bytes).Encode(out);
    ASSERT_EQ(out, bytes) << "record " << i;
  }
}

TEST(VatCodeRecord, BufferOfAnotherLengthIsRefused) {
  try {
    VatCodeRecord::Decode(std::string(39, ' '));
    FAIL() << "a 39-byte record was decoded";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kIllegalFunction);
  }
}

}  // namespace
}  // namespace suite::ledger
