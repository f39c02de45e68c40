// What a statement run under the error trap gives: its value, or GivenUp
// when the user pressed Esc in the error box.
//
// One type for every statement, so that "given up" is never confused with
// a value: an empty file's length 0, a record of zero bytes, a file number
// the caller will not get. A Result must be looked at ([[nodiscard]]):
//
//   const shared::Result<std::int64_t> length = shared::LengthOf(rt, number);
//   if (!length) return;            // given up
//   if (*length == 0) ...           // an empty file
//
// Result<> is the form without a value. Reading the value of a Result that
// was given up is a fault of the caller (as with std::optional).
#pragma once

#include <optional>
#include <utility>

namespace suite::shared {

struct GivenUp {
  explicit constexpr GivenUp() = default;
};
inline constexpr GivenUp kGivenUp{};

template <class T = void>
class [[nodiscard]] Result {
 public:
  // Not explicit: a statement returns kGivenUp, or its value, as it is.
  constexpr Result(GivenUp) noexcept {}
  constexpr Result(T value) : value_(std::move(value)) {}

  constexpr bool given_up() const noexcept { return !value_.has_value(); }
  constexpr explicit operator bool() const noexcept { return value_.has_value(); }

  constexpr T& operator*() & { return *value_; }
  constexpr const T& operator*() const& { return *value_; }
  constexpr T&& operator*() && { return *std::move(value_); }
  constexpr T* operator->() { return &*value_; }
  constexpr const T* operator->() const { return &*value_; }
  // The value; std::bad_optional_access when given up.
  constexpr const T& value() const& { return value_.value(); }
  constexpr T&& value() && { return std::move(value_).value(); }

  template <class U>
  constexpr T value_or(U&& fallback) const& {
    return value_.value_or(std::forward<U>(fallback));
  }
  template <class U>
  constexpr T value_or(U&& fallback) && {
    return std::move(value_).value_or(std::forward<U>(fallback));
  }

  // Makes the value in place (RunStatement: a record is not moved again on
  // its way out).
  template <class... Args>
  constexpr T& emplace(Args&&... args) {
    return value_.emplace(std::forward<Args>(args)...);
  }

  // The older form (nothing when given up), for callers not yet on Result.
  constexpr std::optional<T> optional() const& { return value_; }
  constexpr std::optional<T> optional() && { return std::move(value_); }

 private:
  std::optional<T> value_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  constexpr Result() noexcept = default;
  constexpr Result(GivenUp) noexcept : given_up_(true) {}

  constexpr bool given_up() const noexcept { return given_up_; }
  constexpr explicit operator bool() const noexcept { return !given_up_; }

 private:
  bool given_up_ = false;
};

}  // namespace suite::shared
