#include "runtime/index/command_text.h"

#include <charconv>

namespace suite::index {
namespace {

// One command text, field by field.
class Text {
 public:
  // `room`: the length the text will have, when known; a short text then
  // stays inside the string itself, with no allocation (the scans send one
  // per line they read).
  explicit Text(char letter, std::size_t room = 0) {
    if (room > text_.capacity()) text_.reserve(room);
    text_ += letter;
  }
  Text& Field(std::string_view field) {
    text_ += '\\';
    text_ += field;
    return *this;
  }
  Text& Field(std::int64_t number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text_ += '\\';
    text_.append(digits, end);
    return *this;
  }
  Text& Fields(std::span<const std::string> fields) {
    for (const std::string& f : fields) Field(std::string_view(f));
    return *this;
  }
  std::string Done() { return std::move(text_); }

 private:
  std::string text_;
};

// Room for the letter and its numbers beside the texts of a long text.
constexpr std::size_t kRoom = 24;

std::size_t RoomFor(std::span<const std::string> keys) {
  std::size_t room = kRoom;
  for (const std::string& k : keys) room += k.size() + 1;
  return room;
}

}  // namespace

std::string Start() { return "X\\0"; }
std::string CloseAll() { return "K\\0"; }
std::string BeginRebuild() { return "Y\\0"; }
std::string Commit() { return "W\\1"; }
std::string EndRebuild() { return "Y\\3"; }

std::string Open(std::string_view name, int handle) {
  return Text('O').Field(name).Field(handle).Done();
}

std::string Create(std::string_view name, int key_length, int key_count, int handle) {
  return Text('C').Field(name).Field(key_length).Field(key_count).Field("A").Field(handle).Done();
}

std::string Get(int key, int handle, std::string_view key_text) {
  return Text('G').Field(key).Field(handle).Field(key_text).Done();
}

std::string Search(int key, int handle, std::string_view key_text) {
  return Text('S').Field(key).Field(handle).Field(key_text).Done();
}

std::string First(int key, int handle) { return Text('F').Field(key).Field(handle).Done(); }

std::string Next(int handle) { return Text('N').Field(handle).Done(); }

std::string Previous(int handle, int key) { return Text('P').Field(handle).Field(key).Done(); }

std::string Count(int handle) { return Text('T').Field(handle).Done(); }

std::string Insert(int handle, std::span<const std::string> keys) {
  return Text('I', RoomFor(keys)).Field(handle).Fields(keys).Done();
}

std::string Replace(int key, std::int64_t record, int handle, std::string_view old_key,
                    std::string_view new_key) {
  return Text('R', kRoom + old_key.size() + new_key.size())
      .Field(key)
      .Field(record)
      .Field(handle)
      .Field(old_key)
      .Field(new_key)
      .Done();
}

std::string Remove(std::int64_t record, int handle, std::span<const std::string> keys) {
  return Text('D', RoomFor(keys)).Field(record).Field("Y").Field(handle).Fields(keys).Done();
}

std::string Build(std::span<const std::string> keys) {
  return Text('B', RoomFor(keys)).Fields(keys).Done();
}

std::string Build(std::string_view key) { return Text('B').Field(key).Done(); }

}  // namespace suite::index
