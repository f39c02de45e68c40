// The engine against a plain model of what the commands mean, on a few
// thousand random commands over two files, three handles and two keys:
// once with keys drawn at random, once with G and S mostly for keys just
// after the handle's position, as a scan sends them (the engine reaches
// those by stepping on from where its cursor stands).
#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/index/index_fixture.h"
#include "runtime/index/status.h"

namespace suite::index {
namespace {

using Entry = std::pair<std::string, uint32_t>;  // padded key, record

struct ModelIndex {
  size_t length = 0;
  int keys = 0;
  uint32_t highest = 0;
  std::map<uint32_t, std::vector<std::string>> records;  // as sent
  std::vector<std::set<Entry>> tables;                   // [k - 1]

  std::string Pad(const std::string& key) const {
    std::string out = key.substr(0, std::min(key.size(), length));
    out.resize(length, ' ');
    return out;
  }
};

struct ModelHandle {
  enum Where { kNone, kAt, kAfterLast, kBeforeFirst };
  ModelIndex* index = nullptr;
  int key = 1;
  Where where = kNone;
  Entry at;
};

// What one command should give: its status and number out.
struct Outcome {
  Status status;
  float number;
};

class Model {
 public:
  Model() {
    a_.length = 4;
    a_.keys = 2;
    a_.tables.resize(2);
    b_.length = 3;
    b_.keys = 1;
    b_.tables.resize(1);
    handles_[1].index = &a_;
    handles_[2].index = &a_;
    handles_[3].index = &b_;
  }

  ModelIndex& index(int h) { return *handles_[h].index; }

  Outcome Insert(int h, const std::vector<std::string>& keys, float in) {
    ModelIndex& ix = index(h);
    if (static_cast<int>(keys.size()) != ix.keys) return {Status::kKeyCount, in};
    uint32_t rec = ++ix.highest;
    ix.records[rec] = keys;
    for (int k = 0; k < ix.keys; ++k) ix.tables[k].insert({ix.Pad(keys[k]), rec});
    return {Status::kDone, static_cast<float>(rec)};
  }

  Outcome Remove(int h, uint32_t rec, const std::vector<std::string>& keys, float in) {
    ModelIndex& ix = index(h);
    for (int k = 0; k < ix.keys; ++k)
      if (!ix.tables[k].count({ix.Pad(keys[k]), rec})) return {Status::kNotFound, in};
    for (int k = 0; k < ix.keys; ++k) ix.tables[k].erase({ix.Pad(keys[k]), rec});
    ix.records.erase(rec);
    return {Status::kDone, in};
  }

  Outcome Replace(int h, int k, uint32_t rec, const std::string& old_key,
                  const std::string& new_key, float in) {
    ModelIndex& ix = index(h);
    if (k < 1 || k > ix.keys) return {Status::kBadKeyNumber, in};
    auto& table = ix.tables[k - 1];
    if (!table.erase({ix.Pad(old_key), rec})) return {Status::kNotFound, in};
    table.insert({ix.Pad(new_key), rec});
    ix.records[rec][k - 1] = new_key;
    return {Status::kDone, in};
  }

  Outcome Go(int h, int k, const std::string& key, bool exact, float in) {
    ModelHandle& mh = handles_[h];
    if (!SetKey(mh, k)) return {Status::kBadKeyNumber, in};
    auto& table = mh.index->tables[k - 1];
    std::string padded = mh.index->Pad(key);
    auto it = table.lower_bound({padded, 0});
    bool equal = it != table.end() && it->first == padded;
    if (exact && !equal) return {Status::kNotFound, in};
    if (it == table.end()) {
      mh.where = ModelHandle::kAfterLast;
      return {Status::kNoneAtOrAfter, in};
    }
    Outcome out = Land(mh, *it);
    if (!equal) out.status = Status::kNextGreater;
    return out;
  }

  Outcome First(int h, int k, float in) {
    ModelHandle& mh = handles_[h];
    if (!SetKey(mh, k)) return {Status::kBadKeyNumber, in};
    auto& table = mh.index->tables[k - 1];
    if (table.empty()) {
      mh.where = ModelHandle::kAfterLast;
      return {Status::kNoneAtOrAfter, in};
    }
    return Land(mh, *table.begin());
  }

  Outcome Next(int h, float in) {
    ModelHandle& mh = handles_[h];
    auto& table = mh.index->tables[mh.key - 1];
    std::set<Entry>::iterator it;
    switch (mh.where) {
      case ModelHandle::kNone:
        return {Status::kNoPosition, in};
      case ModelHandle::kAfterLast:
        return {Status::kEnd, in};
      case ModelHandle::kBeforeFirst:
        it = table.begin();
        break;
      case ModelHandle::kAt:
        it = table.upper_bound(mh.at);
        break;
    }
    if (it == table.end()) {
      mh.where = ModelHandle::kAfterLast;
      return {Status::kEnd, in};
    }
    return Land(mh, *it);
  }

  Outcome Previous(int h, int k, float in) {
    ModelHandle& mh = handles_[h];
    if (!SetKey(mh, k)) return {Status::kBadKeyNumber, in};
    auto& table = mh.index->tables[k - 1];
    std::set<Entry>::iterator it;
    switch (mh.where) {
      case ModelHandle::kNone:
        return {Status::kNoPosition, in};
      case ModelHandle::kBeforeFirst:
        return {Status::kEnd, in};
      case ModelHandle::kAfterLast:
        it = table.end();
        break;
      case ModelHandle::kAt:
        it = table.lower_bound(mh.at);
        break;
    }
    if (it == table.begin()) {
      mh.where = ModelHandle::kBeforeFirst;
      return {Status::kEnd, in};
    }
    return Land(mh, *--it);
  }

  Outcome Count(int h) { return {Status::kDone, static_cast<float>(index(h).records.size())}; }

  // A key near handle h's position, as a scan looks for the next one: the
  // key of the entry `ahead` entries after it (0: the first after it), or
  // one just before that key (`before`: between two entries, or between
  // the position and the next); after the last entry, one beyond every
  // key. Nothing when h is not on an entry.
  std::optional<std::string> KeyNear(int h, int ahead, bool before) const {
    const ModelHandle& mh = handles_[h];
    if (mh.where != ModelHandle::kAt) return std::nullopt;
    const auto& table = mh.index->tables[mh.key - 1];
    auto it = table.upper_bound(mh.at);
    for (; ahead > 0 && it != table.end(); --ahead) ++it;
    if (it == table.end()) return std::string(mh.index->length, '\xE1');
    std::string key = it->first;
    if (before) --key.back();  // the alphabet's bytes minus one are never "\"
    return key;
  }
  int KeyNumber(int h) const { return handles_[h].key; }

 private:
  static bool SetKey(ModelHandle& mh, int k) {
    if (k < 1 || k > mh.index->keys) return false;
    if (k != mh.key) {
      mh.key = k;
      mh.where = ModelHandle::kNone;
    }
    return true;
  }
  static Outcome Land(ModelHandle& mh, const Entry& e) {
    mh.where = ModelHandle::kAt;
    mh.at = e;
    return {Status::kDone, static_cast<float>(e.second)};
  }

  ModelIndex a_, b_;
  ModelHandle handles_[4];
};

class EngineModelTest : public IndexTest {
 protected:
  // `walk`: G and S mostly for a key near the handle's position, and more
  // of them.
  void AgreeWithTheModel(unsigned seed, bool walk);
};

void EngineModelTest::AgreeWithTheModel(unsigned seed, bool walk) {
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Few letters, so that keys repeat; a control byte and a high byte to
  // check byte order against the blank padding; lengths beyond the keys'.
  const std::string alphabet = std::string("AB \x01\xE0", 5);
  auto key = [&] {
    std::string k;
    for (int i = pick(7); i > 0; --i) k += alphabet[pick(static_cast<int>(alphabet.size()))];
    return k;
  };
  auto join = [](std::vector<std::string> parts) {
    std::string out;
    for (const auto& p : parts) out += "\\" + p;
    return out;
  };

  Model model;
  Ok("X\\0");
  Ok("C\\F:MODELA\\4\\2\\A\\1");
  Ok("O\\F:MODELA\\2");
  Ok("C\\F:MODELB\\3\\1\\A\\3");

  for (int step = 0; step < 4000; ++step) {
    int h = 1 + pick(3);
    std::string hs = std::to_string(h);
    int nkeys = model.index(h).keys;
    float in = static_cast<float>(pick(1000)) - 500;
    std::string command;
    Outcome want{};
    auto existing = [&](uint32_t& rec) {
      auto& records = model.index(h).records;
      if (records.empty()) return false;
      auto it = records.begin();
      std::advance(it, pick(static_cast<int>(records.size())));
      rec = it->first;
      return true;
    };
    // The walk's mix: the same commands, four times as many G and S.
    constexpr int kWalkMix[] = {0, 1, 2, 3, 4, 4, 4, 4, 5, 6, 7, 8, 9};
    switch (walk ? kWalkMix[pick(13)] : pick(10)) {
      case 0:
      case 1: {
        std::vector<std::string> keys;
        for (int k = 0; k < nkeys; ++k) keys.push_back(key());
        if (pick(20) == 0) keys.push_back(key());  // one too many
        command = "I\\" + hs + join(keys);
        want = model.Insert(h, keys, in);
        break;
      }
      case 2: {
        uint32_t rec = 1 + pick(60);
        std::vector<std::string> keys(nkeys);
        if (existing(rec)) keys = model.index(h).records[rec];
        if (pick(5) == 0) keys[pick(nkeys)] = key();  // perhaps not its keys
        command = "D\\" + std::to_string(rec) + "\\Y\\" + hs + join(keys);
        want = model.Remove(h, rec, keys, in);
        break;
      }
      case 3: {
        uint32_t rec = 1 + pick(60);
        int k = 1 + pick(2);
        std::string old_key = key();
        if (existing(rec) && k <= nkeys && pick(4) != 0)
          old_key = model.index(h).records[rec][k - 1];
        std::string new_key = key();
        command = "R\\" + std::to_string(k) + "\\" + std::to_string(rec) + "\\" + hs + "\\" +
                  old_key + "\\" + new_key;
        want = model.Replace(h, k, rec, old_key, new_key, in);
        break;
      }
      case 4: {
        int k = 1 + pick(2);
        std::string value = key();
        if (walk && pick(4) != 0) {
          if (std::optional<std::string> near = model.KeyNear(h, pick(6), pick(2) == 0)) {
            k = model.KeyNumber(h);
            value = *near;
          }
        }
        bool exact = pick(2) == 0;
        command = std::string(exact ? "S\\" : "G\\") + std::to_string(k) + "\\" + hs + "\\" + value;
        want = model.Go(h, k, value, exact, in);
        break;
      }
      case 5: {
        int k = 1 + pick(2);
        command = "F\\" + std::to_string(k) + "\\" + hs;
        want = model.First(h, k, in);
        break;
      }
      case 6:
      case 7:
        command = "N\\" + hs;
        want = model.Next(h, in);
        break;
      case 8: {
        int k = pick(4) == 0 ? 1 + pick(2) : 1;
        command = "P\\" + hs + "\\" + std::to_string(k);
        want = model.Previous(h, k, in);
        break;
      }
      default:
        command = "T\\" + hs;
        want = model.Count(h);
        break;
    }
    int status = Run(command, in);
    ASSERT_EQ(status, ToInt(want.status)) << "step " << step << ": " << command;
    ASSERT_EQ(last_, want.number) << "step " << step << ": " << command;
  }
}

TEST_F(EngineModelTest, RandomCommandsAgreeWithTheModel) {
  AgreeWithTheModel(TestSeed(20240601), false);
}

TEST_F(EngineModelTest, SearchesAlongTheIndexAgreeWithTheModel) {
  AgreeWithTheModel(TestSeed(20240602), true);
}

}  // namespace
}  // namespace suite::index
