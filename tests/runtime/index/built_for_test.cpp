// An index knows which file it was made as: one copied over another's is
// refused, and an index made before the name was noted still opens.
#include <gtest/gtest.h>
#include <lmdb.h>

#include <filesystem>
#include <string>

#include "index_fixture.h"
#include "runtime/index/format.h"

namespace suite::index {
namespace {

class BuiltForTest : public IndexTest {
 protected:
  // Writes the meta record of dir/NAME.IDX as `layout` says, straight
  // through LMDB (an index of an older build has no name in it).
  void PutMeta(const std::string& file, const Layout& layout) {
    MDB_env* env = nullptr;
    ASSERT_EQ(mdb_env_create(&env), 0);
    ASSERT_EQ(mdb_env_open(env, (dir_ / file).c_str(), MDB_NOSUBDIR, 0664), 0);
    MDB_txn* txn = nullptr;
    MDB_dbi dbi = 0;
    ASSERT_EQ(mdb_txn_begin(env, nullptr, 0, &txn), 0);
    ASSERT_EQ(mdb_dbi_open(txn, nullptr, 0, &dbi), 0);
    const std::string value = EncodeMeta(layout);
    MDB_val key{MetaKey().size(), const_cast<char*>(MetaKey().data())};
    MDB_val data{value.size(), const_cast<char*>(value.data())};
    ASSERT_EQ(mdb_put(txn, dbi, &key, &data, 0), 0);
    ASSERT_EQ(mdb_txn_commit(txn), 0);
    mdb_env_close(env);
  }
  void Copy(const std::string& from, const std::string& to) {
    std::filesystem::copy_file(dir_ / from, dir_ / to,
                               std::filesystem::copy_options::overwrite_existing);
  }
};

TEST(MetaFormat, NameIsKeptAndOlderRecordsStillRead) {
  struct Case {
    const char* what;
    std::string value;
    MetaKind kind;
    std::string built_for;
  };
  const std::string old_form = EncodeMeta(Layout{6, 1, 42, ""});
  const Case cases[] = {
      {"older record: 18 bytes, no name", old_form, MetaKind::kOurs, ""},
      {"with its name", old_form + '\x06' + "MOV301", MetaKind::kOurs, "MOV301"},
      {"name shorter than its length byte", old_form + '\x07' + "MOV301", MetaKind::kForeign, ""},
      {"zero-length name", old_form + '\x00', MetaKind::kForeign, ""},
      {"cut record", old_form.substr(0, 17), MetaKind::kForeign, ""},
  };
  for (const Case& c : cases) {
    Layout layout;
    layout.built_for = "untouched";
    EXPECT_EQ(DecodeMeta(c.value, layout), c.kind) << c.what;
    if (c.kind == MetaKind::kOurs) {
      EXPECT_EQ(layout.built_for, c.built_for) << c.what;
      EXPECT_EQ(layout.key_length, 6) << c.what;
      EXPECT_EQ(layout.highest, 42u) << c.what;
      EXPECT_EQ(EncodeMeta(layout), c.value) << c.what;
    }
  }
}

TEST_F(BuiltForTest, IndexCopiedOverAnothersIsRefusedUntilRebuilt) {
  Ok("C\\F:CLI01\\30\\1\\A\\1");
  Ok("I\\1\\ROSSI");
  Ok("C\\F:MOV301\\6\\1\\A\\2");
  Ok("K\\0");
  Copy("CLI01.IDX", "MOV301.IDX");
  EXPECT_EQ(Run("O\\F:MOV301\\2"), ToInt(Status::kOtherFile));
  EXPECT_EQ(Run("T\\2"), ToInt(Status::kNotOpen));
  EXPECT_EQ(Run("O\\F:CLI01\\1"), 0);  // the original is still its own
  // A rebuild makes it the journal's again.
  Ok("Y\\0");
  Ok("C\\F:MOV301\\6\\1\\A\\2");
  Ok("B\\000001");
  Ok("W\\1");
  Ok("Y\\3");
  Ok("O\\F:MOV301\\2");
  EXPECT_EQ(engine_->KeyLength(2), 6);
  EXPECT_EQ(Ok("T\\2"), 1);
}

TEST_F(BuiltForTest, OlderIndexWithoutNameStillOpensAndKeepsItsLength) {
  Ok("C\\F:OLD\\8\\2\\A\\1");
  Ok("I\\1\\A\\B");
  Ok("K\\0");
  engine_.reset();
  PutMeta("OLD.IDX", Layout{8, 2, 1, ""});
  Copy("OLD.IDX", "ELSE.IDX");
  engine_ = MakeEngine();
  for (const char* name : {"OLD", "ELSE"}) {
    Ok(std::string("O\\F:") + name + "\\3");
    EXPECT_EQ(engine_->KeyLength(3), 8) << name;
    EXPECT_EQ(Ok("S\\2\\3\\B"), 1) << name;
    Ok("I\\3\\C\\D");  // a change keeps it readable
    EXPECT_EQ(Ok("T\\3"), 2) << name;
  }
  EXPECT_EQ(engine_->KeyLength(4), 0);  // nothing open there
}

}  // namespace
}  // namespace suite::index
