#pragma once
// Cutting characters off the ends of a text. Callers name the set they cut,
// since the system's texts differ in what counts as padding: a fixed-width
// field is padded with blanks only, a line typed in a box may carry tabs, a
// line read from a file its line end.
#include <string>
#include <string_view>

namespace pm::platform {

// Blanks only.
inline constexpr std::string_view kBlanks = " ";
// Blanks and tabs.
inline constexpr std::string_view kBlanksAndTabs = " \t";
// Blanks, tabs and line ends.
inline constexpr std::string_view kLineSpace = " \t\r\n";
// Every white-space character of the C locale (what std::isspace answers).
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

constexpr std::string_view TrimLeftView(std::string_view text, std::string_view chars) {
  const std::size_t first = text.find_first_not_of(chars);
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

constexpr std::string_view TrimRightView(std::string_view text, std::string_view chars) {
  const std::size_t last = text.find_last_not_of(chars);
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

constexpr std::string_view TrimView(std::string_view text, std::string_view chars) {
  return TrimRightView(TrimLeftView(text, chars), chars);
}

inline std::string TrimLeft(std::string_view text, std::string_view chars) {
  return std::string(TrimLeftView(text, chars));
}

inline std::string TrimRight(std::string_view text, std::string_view chars) {
  return std::string(TrimRightView(text, chars));
}

inline std::string Trim(std::string_view text, std::string_view chars) {
  return std::string(TrimView(text, chars));
}

}  // namespace pm::platform
