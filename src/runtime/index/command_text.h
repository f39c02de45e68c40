// The command texts of the engine (engine.h lists them), built from typed
// fields, so that no caller spells a letter, a "\" or a number of its own.
//
// Numbers are written as plain decimal digits ("-" before a negative one);
// names and keys go in as they stand: upper-casing, padding and keeping "\"
// out of a key are the caller's, as the engine says.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace suite::index {

std::string Start();         // "X\0"
std::string CloseAll();      // "K\0"
std::string BeginRebuild();  // "Y\0"
std::string Commit();        // "W\1"
std::string EndRebuild();    // "Y\3"

// "O\name\h"
std::string Open(std::string_view name, int handle);
// "C\name\len\n\A\h": an index of `key_count` keys of `key_length` bytes.
std::string Create(std::string_view name, int key_length, int key_count, int handle);

// "G\k\h\key": the first entry of key number `key` at or after `key_text`.
std::string Get(int key, int handle, std::string_view key_text);
// "S\k\h\key": the first entry of key number `key` equal to `key_text`.
std::string Search(int key, int handle, std::string_view key_text);
// "F\k\h"
std::string First(int key, int handle);
// "N\h"
std::string Next(int handle);
// "P\h\k"
std::string Previous(int handle, int key);
// "T\h"
std::string Count(int handle);

// "I\h\key1\key2..."
std::string Insert(int handle, std::span<const std::string> keys);
// "R\k\rec\h\old\new"
std::string Replace(int key, std::int64_t record, int handle, std::string_view old_key,
                    std::string_view new_key);
// "D\rec\Y\h\key1\key2..."
std::string Remove(std::int64_t record, int handle, std::span<const std::string> keys);
// "B\key1\key2..." and "B\key" for an index of one key.
std::string Build(std::span<const std::string> keys);
std::string Build(std::string_view key);

}  // namespace suite::index
