// The two shapes of query text and results that do not depend on a server:
// the Informix select lists with plain aliases in place of column names,
// and the folding of a "+" column's pieces back into one text.
#include <cstring>

#include "repository/repocore/query_execution.h"

namespace {

// Line feed, blank, carriage return, tab, backspace, bell, form feed,
// vertical tab.
bool IsSpace(char c) {
  return c == '\n' || c == ' ' || c == '\r' || c == '\t' || c == '\b' || c == '\a' || c == '\f' ||
         c == '\v';
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

class SelectListRewriter {
 public:
  SelectListRewriter(const std::string& text, std::vector<std::string>& names)
      : text_(text), names_(names) {
    out_.reserve(text.size() + text.size() / 4 + 16);
  }

  std::string Run() {
    while (SkipSpace(), i_ < n()) {
      if (StartsNoCase("SELECT ")) {
        SelectList();
      } else {
        CopyToken("");
        const std::size_t at = i_;
        SkipSpace();
        if (i_ < n()) out_ += ' ';
        i_ = at;
      }
    }
    return std::move(out_);
  }

 private:
  std::size_t n() const { return text_.size(); }
  // White space and the comments between tokens: "--" to the end of its
  // line, "{" up to and including the next "}" (or the end of the text).
  void SkipSpace() {
    for (;;) {
      while (i_ < n() && IsSpace(text_[i_])) ++i_;
      if (Starts("--")) {
        const std::size_t lf = text_.find('\n', i_);
        i_ = lf == std::string::npos ? n() : lf;
      } else if (i_ < n() && text_[i_] == '{') {
        const std::size_t close = text_.find('}', i_);
        i_ = close == std::string::npos ? n() : close + 1;
      } else {
        return;
      }
    }
  }
  bool Starts(const char* s) const { return text_.compare(i_, std::strlen(s), s) == 0; }
  bool StartsNoCase(const char* s) const {
    const std::size_t len = std::strlen(s);
    if (i_ + len > n()) return false;
    for (std::size_t k = 0; k < len; ++k) {
      if (Upper(text_[i_ + k]) != s[k]) return false;
    }
    return true;
  }
  bool IsQuote(char c) const { return c == '\'' || c == '"'; }

  // A quoted string from i_ up to its closing quote (a backslash takes the
  // next quote with it); with keepQuotes false only its inside.
  std::string Quoted(bool keepQuotes) {
    const char quote = text_[i_];
    std::string s;
    if (keepQuotes) s += quote;
    ++i_;
    while (i_ < n()) {
      const char c = text_[i_];
      if (c == '\\' && i_ + 1 < n() && text_[i_ + 1] == quote) {
        s += c;
        s += quote;
        i_ += 2;
        continue;
      }
      ++i_;
      if (c == quote) {
        if (keepQuotes) s += quote;
        return s;
      }
      s += c;
    }
    return s;
  }

  // A token up to white space or a stop character, or a whole quoted
  // string, appended to the output.
  void CopyToken(const char* stops) {
    if (i_ < n() && IsQuote(text_[i_])) {
      out_ += Quoted(true);
      return;
    }
    // A zero byte does not count as a stop character (strchr would find the terminator).
    while (i_ < n() && !IsSpace(text_[i_]) &&
           (text_[i_] == '\0' || std::strchr(stops, text_[i_]) == nullptr)) {
      out_ += text_[i_++];
    }
  }

  // A parenthesis with everything up to its match.
  void CopyParentheses() {
    int depth = 0;
    while (i_ < n()) {
      const char c = text_[i_];
      if (IsQuote(c)) {
        out_ += Quoted(true);
        continue;
      }
      out_ += c;
      ++i_;
      if (c == '(') ++depth;
      if (c == ')' && --depth == 0) return;
    }
  }

  void SelectList() {
    out_ += "SELECT ";
    i_ += 7;
    SkipSpace();
    for (const char* word : {"ALL ", "DISTINCT ", "UNIQUE "}) {
      if (StartsNoCase(word)) {
        out_ += word;
        i_ += std::strlen(word);
        break;
      }
    }
    std::size_t counter = 0;
    for (;;) {
      SkipSpace();
      if (i_ >= n() || StartsNoCase("FROM ")) break;
      const std::size_t itemStart = i_;
      if (StartsNoCase("CASE")) {
        const std::size_t end = text_.find("END", i_);
        if (end == std::string::npos) {
          out_.append(text_, i_, std::string::npos);
          i_ = n();
        } else {
          out_.append(text_, i_, end - i_);
          out_ += "END";
          i_ = end + 3;
        }
      } else {
        CopyToken(",(");
      }
      SkipSpace();
      if (i_ < n() && text_[i_] == '(') {
        CopyParentheses();
        SkipSpace();
      }
      std::string columnName;
      if (i_ < n() && !StartsNoCase("FROM ") && text_[i_] != ',') {
        if (IsQuote(text_[i_])) {
          columnName = Quoted(false);
        } else {
          while (i_ < n() && !IsSpace(text_[i_]) && text_[i_] != ',') columnName += text_[i_++];
        }
        out_ += " C" + std::to_string(counter);
      }
      for (SkipSpace(); i_ < n() && text_[i_] == ','; SkipSpace()) ++i_;
      if (i_ < n() && !StartsNoCase("FROM ")) out_ += ',';
      if (names_.size() <= counter) names_.resize(counter + 1);
      if (names_[counter].empty()) names_[counter] = columnName;
      ++counter;
      if (i_ == itemStart) out_ += text_[i_++];  // always advance
    }
    if (StartsNoCase("FROM ")) {
      out_ += " FROM ";
      i_ += 5;
    }
  }

  const std::string& text_;
  std::vector<std::string>& names_;
  std::string out_;
  std::size_t i_ = 0;
};

bool SameCell(int type, int column, HRTMROW a, HRTMROW b) {
  const bool nullA = rtm_is_null(column, a) != 0;
  const bool nullB = rtm_is_null(column, b) != 0;
  if (nullA || nullB) return nullA && nullB;
  if (type == RTM_COL_SHORT || type == RTM_COL_LONG) {
    return rtm_row_val(column, a).AsLong() == rtm_row_val(column, b).AsLong();
  }
  if (type == RTM_COL_STRING) {
    const char* x = rtm_row_val(column, a).AsText();
    const char* y = rtm_row_val(column, b).AsText();
    return std::strcmp(x != nullptr ? x : "", y != nullptr ? y : "") == 0;
  }
  return false;
}

}  // namespace

namespace pm::repocore {

std::string RewriteSelectList(const std::string& text, std::vector<std::string>& columnNames) {
  return SelectListRewriter(text, columnNames).Run();
}

}  // namespace pm::repocore

HRTM CQNObject::ConsolidateQuery(HRTM table) {
  if (table == 0) return table;
  const int columns = rtm_get_ncols(table);
  int plus = -1;
  for (int c = 0; c < columns; ++c) {
    const char* name = rtm_col_name(table, c);
    if (name != nullptr && name[0] == '+') {
      plus = c;
      break;
    }
  }
  // Only a text column can carry pieces of a text.
  if (plus < 0 || rtm_col_type(table, plus) != RTM_COL_STRING) return table;
  const DWORD rows = rtm_get_nrows(table);
  const std::string name = std::string("Consolidated ") + (rtm_name(table) ? rtm_name(table) : "");
  const HRTM result = rtm_create(name.c_str(), rows / 2, columns);
  if (result == 0) return table;
  std::vector<int> types(static_cast<std::size_t>(columns));
  for (int c = 0; c < columns; ++c) {
    types[static_cast<std::size_t>(c)] = rtm_col_type(table, c);
    rtm_col_add(result, types[static_cast<std::size_t>(c)], rtm_col_name(table, c));
  }
  HRTMROW open = 0;
  std::string text;
  bool anyPiece = false;
  auto close = [&]() {
    if (open == 0) return;
    if (anyPiece) {
      rtm_row_set(result, open, plus, RtmValue::Text(text.c_str()));
    } else {
      rtm_set_null(result, open, plus);
    }
  };
  auto startFrom = [&](HRTMROW source) {
    open = rtm_row_add(result);
    for (int c = 0; c < columns; ++c) {
      if (c == plus) continue;
      if (rtm_is_null(c, source)) {
        rtm_set_null(result, open, c);
      } else {
        rtm_row_set(result, open, c, rtm_row_val(c, source));
      }
    }
    text.clear();
    anyPiece = false;
  };
  auto takePiece = [&](HRTMROW source) {
    if (rtm_is_null(plus, source)) return;
    const char* piece = rtm_row_val(plus, source).AsText();
    if (piece != nullptr) text += piece;
    anyPiece = true;
  };
  for (DWORD r = 0; r < rows; ++r) {
    const HRTMROW row = rtm_nth_row(table, r);
    bool continues = open != 0;
    for (int c = 0; continues && c < columns; ++c) {
      if (c != plus && !SameCell(types[static_cast<std::size_t>(c)], c, row, open)) {
        continues = false;
      }
    }
    if (!continues) {
      close();
      startFrom(row);
    }
    takePiece(row);
  }
  close();
  rtm_delete(table);
  return result;
}
