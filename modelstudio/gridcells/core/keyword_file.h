#pragma once
// The UDP keyword file: plain 8-bit text, one keyword per line, each line
// ended by CR LF. Reading takes CR LF or LF line ends and a last line
// without one, in reads of at most 4093 characters; it stops at a line
// that is empty once its line end is gone.
#include <string>
#include <string_view>
#include <vector>
#include "uiresources/string_ids.h"

namespace pm::gridcells {

inline constexpr std::size_t kKeywordReadLimit = 4093;

struct KeywordLines {
  std::vector<std::string> lines;  // the lines read before a stop
  bool blankLine = false;          // reading stopped at an empty line
};

// The lines of a keyword file's bytes.
KeywordLines SplitKeywordLines(std::string_view bytes);

// The lines of the file; `opened` false when it can't be read.
KeywordLines ReadKeywordFile(const std::string& path, bool& opened);

// Writes the non-empty keywords in one safe save (a temporary file put in
// place at the end): 0 done, 10028 the file could not be made, 13059 a
// write failed (the old file is kept).
pm::uiresources::StringId WriteKeywordFile(const std::string& path,
                                           const std::vector<std::string>& keywords);

}  // namespace pm::gridcells
