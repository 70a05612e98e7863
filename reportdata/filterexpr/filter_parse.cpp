// Scanner and recursive-descent parser of filter expressions.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "reportdata/filterexpr/filter_nodes.h"

namespace pm::filterexpr {
namespace {

// Selects which extra tokens Scan offers on top of the shared keywords and operators. Scanning
// starts in kInitial, which adds none, so "5" without a mode line before it is illegal input.
enum class Mode { kInitial, kText, kNumber, kTime };

// kEnd comes first because it is what a default Token carries. kNumber and kTimeNumber stay apart
// so that the grammar can tell them apart: 3/15 is a division after $$$number and a date after
// $$$time.
enum class Tok {
  kEnd,
  kModeLine,
  kAnd,
  kOr,
  kNot,
  kNull,
  kCompare,
  kPercent,
  kLParen,
  kRParen,
  kStar,
  kPlus,
  kComma,
  kMinus,
  kSlash,
  kText,
  kNumber,
  kIn,
  kBetween,
  kTimeNumber,
  kWeekday,
  kMonth,
  kPeriod,
  kFrom,
  kTo,
};

// A default Token is the end of input, with an empty lexeme. Fields that do not belong to a
// token's kind keep their defaults, since Offer starts each new candidate from a fresh Token.
struct Token {
  Tok kind = Tok::kEnd;
  std::string lexeme;  // the characters as written
  std::string text;    // a text token without its quotes
  LONG number = 0;
  int sub = 0;  // comparison operator, weekday, month, period or mode
};

// A plain enum, so its values convert to the int of Token::sub and come back through
// Calendar::PeriodOf.
enum Period {
  kToday,
  kYesterday,
  kThisWeek,
  kLastWeek,
  kThisMonth,
  kLastMonth,
  kThisQuarter,
  kLastQuarter,
  kThisYear,
  kLastYear
};

// Every message of a compilation goes through here. Each kind keeps only
// its first message; a later kind's first message replaces the text, except
// that a syntax error leaves a scanner message standing (the illegal input
// is what broke the parse).
class ErrorState {
 public:
  // Counted even when the text is not stored: the counters, not the text, decide in
  // ParseExpression whether the parse failed.
  void Scanner(const std::string& message) {
    if (scanner_++ == 0) Set(message, true);
  }
  // The flag describes the text now held, not the history: once a semantic message has replaced a
  // scanner message, a first syntax error can replace it in turn.
  void Syntax(const std::string& message) {
    if (syntax_++ == 0 && !from_scanner_) Set(message, false);
  }
  // Does not stop the parse, unlike Parser::SyntaxError. The caller goes on with a usable node,
  // and ParseExpression drops the finished tree because Any() is true.
  void Semantic(const std::string& message) {
    if (semantic_++ == 0) Set(message, false);
  }
  bool ScannerReported() const { return scanner_ > 0; }
  bool Any() const { return scanner_ + syntax_ + semantic_ > 0; }
  const std::string& Text() const { return text_; }

 private:
  void Set(const std::string& message, bool from_scanner) {
    text_ = message.substr(0, 259);  // the error text holds 260 characters
    from_scanner_ = from_scanner;
  }
  int scanner_ = 0, syntax_ = 0, semantic_ = 0;
  bool from_scanner_ = false;
  std::string text_;
};

bool IsSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsQuote(unsigned char c) { return c == '"' || c == '\''; }
bool IsParen(unsigned char c) { return c == '(' || c == ')'; }

bool WordStart(unsigned char c) {
  return !IsSpace(c) && !IsControl(c) && !IsQuote(c) && !IsParen(c);
}
// Wider than WordStart by tab and carriage return: neither can begin a word, but both stay inside
// one. "a b" is two words, while the same letters with a tab between them are one.
bool WordContinue(unsigned char c) {
  if (c == ' ' || c == '\n' || IsQuote(c) || IsParen(c)) return false;
  return !IsControl(c) || c == '\t' || c == '\r';
}

std::string Upper(const char* word) {
  std::string out = word;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}
std::string Capitalised(const char* word) {
  std::string out = word;
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

// Longest-match scanner. At each position Scan offers the candidates of the current mode, Offer
// keeps the best, and Next turns it into a token. It holds a pointer to the caller's text, not a
// copy, so the text must outlive the scanner.
class Scanner {
 public:
  Scanner(const char* text, ErrorState& errors)
      : src_(text), size_(std::strlen(text)), errors_(errors) {}

  // Yields the next token for the parser. Mode lines and illegal characters are dealt with inside
  // the loop and never reach the parser. At the end of the text it returns kEnd, however often it
  // is called.
  Token Next() {
    for (;;) {
      while (pos_ < size_ && IsSpace(At(pos_))) ++pos_;
      if (pos_ >= size_) return Token{};
      best_len_ = 0;
      best_ = Token{};
      Scan();
      // Nothing matched: report, step over one character and keep scanning. The step is what
      // guarantees progress; without it the same character would be tried forever.
      if (best_len_ == 0) {
        IllegalInput();
        ++pos_;
        continue;
      }
      // The lexeme must be copied before pos_ moves, as it starts at the old position.
      best_.lexeme.assign(src_ + pos_, best_len_);
      pos_ += best_len_;
      if (best_.kind == Tok::kModeLine) {
        mode_ = static_cast<Mode>(best_.sub);
        continue;
      }
      // best_ may be left moved-from, because the next round resets it before Scan uses it.
      return std::move(best_);
    }
  }

 private:
  // Reads past the end give 0, which is no digit, space, quote or parenthesis, so look-ahead needs
  // no bounds check of its own.
  unsigned char At(std::size_t i) const {
    return i < size_ ? static_cast<unsigned char>(src_[i]) : 0;
  }
  // Length of `word` at the current position, or 0.
  std::size_t Literal(const std::string& word) const {
    // The subtraction cannot wrap: Next calls Scan only while pos_ is below size_.
    if (size_ - pos_ < word.size()) return 0;
    return std::memcmp(src_ + pos_, word.data(), word.size()) == 0 ? word.size() : 0;
  }
  // Cheap first test of the keywords: the current character is `lower` in
  // either case.
  bool SameLetter(char lower) const {
    unsigned char c = At(pos_);
    return c == static_cast<unsigned char>(lower) ||
           c + ('a' - 'A') == static_cast<unsigned char>(lower);
  }
  // The longest match wins; of equally long ones the first offered.
  void Offer(std::size_t len, Tok kind, int sub = 0) {
    // The strict comparison makes the order of the calls in Scan matter: on a tie the earlier
    // offer stays. Replacing best_ as a whole also clears the text or number of a beaten
    // candidate.
    if (len > best_len_) {
      best_len_ = len;
      best_ = Token{};
      best_.kind = kind;
      best_.sub = sub;
    }
  }
  // Lower- or upper-case spelling, and for names also capitalised.
  void OfferKeyword(const char* word, Tok kind, int sub = 0, bool name = false) {
    // A mixed spelling such as "aND" does not match. There is no word-boundary test either; a
    // longer candidate has to win instead, as "monday" (6) does over "mon" (3).
    if (!SameLetter(word[0])) return;
    Offer(Literal(word), kind, sub);
    Offer(Literal(Upper(word)), kind, sub);
    if (name) Offer(Literal(Capitalised(word)), kind, sub);
  }
  // Two words with one or more whitespace characters between them, both in
  // lower or both in upper case.
  void OfferTwoWords(const char* first, const char* second, int sub) {
    // The whole phrase becomes one kPeriod token, so "this   week" reaches the parser as a single
    // token with its spacing kept in the lexeme.
    if (!SameLetter(first[0])) return;
    for (bool upper : {false, true}) {
      std::string a = upper ? Upper(first) : first;
      std::string b = upper ? Upper(second) : second;
      if (Literal(a) == 0) continue;
      std::size_t at = pos_ + a.size();
      std::size_t gap = at;
      while (gap < size_ && IsSpace(At(gap))) ++gap;
      // Without a gap the words do not count, so "thisweek" is no period. The second test keeps
      // the memcmp below inside the text.
      if (gap == at || size_ - gap < b.size()) continue;
      if (std::memcmp(src_ + gap, b.data(), b.size()) != 0) continue;
      Offer(gap + b.size() - pos_, Tok::kPeriod, sub);
    }
  }
  // Takes an optional minus and at least one digit. The sign belongs to the token because "-5" (2
  // characters) beats the lone minus (1); in "- 5" the minus stays a token of its own and Unary
  // applies it.
  void OfferNumber(Tok kind) {
    std::size_t at = pos_;
    if (At(at) == '-') ++at;
    std::size_t digits = at;
    while (digits < size_ && IsDigit(At(digits))) ++digits;
    if (digits == at) return;
    std::size_t len = digits - pos_;
    // The value is stored only if this candidate wins; otherwise it would overwrite the number of
    // the better token in best_.
    if (len > best_len_) {
      Offer(len, kind);
      // Converted like the platform's decimal conversion: out-of-range
      // values stop at the ends of the 32-bit range.
      bool negative = At(pos_) == '-';
      std::int64_t value = 0;
      for (std::size_t i = at; i < digits; ++i) {
        // Capping at 2147483648 in each round keeps the 64-bit product from overflowing on long
        // digit strings. The cap is one above INT32_MAX so that -2147483648 can still be reached:
        // "-9999999999" gives -2147483648, "9999999999" gives 2147483647.
        value = value * 10 + (At(i) - '0');
        if (value > static_cast<std::int64_t>(INT32_MAX) + 1)
          value = static_cast<std::int64_t>(INT32_MAX) + 1;
      }
      if (negative) value = -value;
      if (value > INT32_MAX) value = INT32_MAX;
      best_.number = static_cast<LONG>(value);
    }
  }

  void Scan() {
    unsigned char c = At(pos_);
    // A mode line counts only at the very start of a line; after leading blanks it is not offered.
    // It comes before the text candidates, so in text mode it wins the tie against the equally
    // long word "$$$string".
    if (pos_ == 0 || At(pos_ - 1) == '\n') {
      Offer(Literal("$$$string"), Tok::kModeLine, static_cast<int>(Mode::kText));
      Offer(Literal("$$$number"), Tok::kModeLine, static_cast<int>(Mode::kNumber));
      Offer(Literal("$$$time"), Tok::kModeLine, static_cast<int>(Mode::kTime));
    }
    // Keywords are offered before ScanText so that they win ties: a bare and is the operator,
    // while android (7 characters against 3) is a word. Quotes make and a text, since the quoted
    // form is longer.
    OfferKeyword("and", Tok::kAnd);
    OfferKeyword("or", Tok::kOr);
    OfferKeyword("not", Tok::kNot);
    OfferKeyword("null", Tok::kNull);
    static const std::pair<const char*, CompareOp> kCompare[] = {
        {"<=", CompareOp::kLe}, {">=", CompareOp::kGe}, {"!=", CompareOp::kNe},
        {"<>", CompareOp::kNe}, {"=", CompareOp::kEq},  {"<", CompareOp::kLt},
        {">", CompareOp::kGt}};
    // The order of the table does not matter for "<=" against "<": the two-character match is
    // longer and wins.
    for (const auto& [spelling, op] : kCompare)
      Offer(Literal(spelling), Tok::kCompare, static_cast<int>(op));
    switch (c) {
      case '%':
        Offer(1, Tok::kPercent);
        break;
      case '(':
        Offer(1, Tok::kLParen);
        break;
      case ')':
        Offer(1, Tok::kRParen);
        break;
      case '*':
        Offer(1, Tok::kStar);
        break;
      case '+':
        Offer(1, Tok::kPlus);
        break;
      case ',':
        Offer(1, Tok::kComma);
        break;
      case '-':
        Offer(1, Tok::kMinus);
        break;
      case '/':
        Offer(1, Tok::kSlash);
        break;
      default:
        break;
    }
    switch (mode_) {
      case Mode::kInitial:
        break;
      case Mode::kText:
        ScanText(c);
        break;
      case Mode::kNumber:
        OfferNumber(Tok::kNumber);
        OfferKeyword("in", Tok::kIn);
        OfferKeyword("between", Tok::kBetween);
        break;
      case Mode::kTime:
        ScanTime();
        break;
    }
  }

  // Offers a quoted text or a bare word. A quoted text ends at the same quote character on the
  // same line, so the other kind of quote may stand inside it.
  void ScanText(unsigned char c) {
    if (IsQuote(c)) {
      std::size_t at = pos_ + 1;
      while (at < size_ && At(at) != c && At(at) != '\n') ++at;
      // With no closing quote nothing is offered, and Next reports the opening quote as illegal
      // input and goes on after it.
      if (at < size_ && At(at) == c) {
        std::size_t len = at + 1 - pos_;
        if (len > best_len_) {
          Offer(len, Tok::kText);
          // Drops the two quotes. An empty pair has length 2 and gives an empty text.
          best_.text.assign(src_ + pos_ + 1, len - 2);
        }
      }
      return;
    }
    if (!WordStart(c)) return;
    std::size_t at = pos_ + 1;
    while (at < size_ && WordContinue(At(at))) ++at;
    std::size_t len = at - pos_;
    if (len > best_len_) {
      Offer(len, Tok::kText);
      best_.text.assign(src_ + pos_, len);
    }
  }

  void ScanTime() {
    OfferNumber(Tok::kTimeNumber);
    static const char* const kDays[][2] = {
        {"sun", "sunday"},     {"mon", "monday"}, {"tues", "tuesday"}, {"wed", "wednesday"},
        {"thurs", "thursday"}, {"fri", "friday"}, {"sat", "saturday"}};
    // The row index becomes Token::sub and is compared with tm_wday in Calendar::Weekday, so the
    // table must start with Sunday.
    for (int d = 0; d < 7; ++d) {
      OfferKeyword(kDays[d][0], Tok::kWeekday, d, true);
      OfferKeyword(kDays[d][1], Tok::kWeekday, d, true);
    }
    static const char* const kMonths[][2] = {
        {"jan", "january"},   {"feb", "february"}, {"mar", "march"},    {nullptr, "april"},
        {nullptr, "may"},     {nullptr, "june"},   {nullptr, "july"},   {"aug", "august"},
        {"sep", "september"}, {"oct", "october"},  {"nov", "november"}, {"dec", "december"}};
    // Here the index is a tm_mon value, 0 for January, as Calendar::Month expects.
    for (int m = 0; m < 12; ++m) {
      // Four months have no short form in the table; OfferKeyword reads the first letter of its
      // word, so a null must not reach it.
      if (kMonths[m][0] != nullptr) OfferKeyword(kMonths[m][0], Tok::kMonth, m, true);
      OfferKeyword(kMonths[m][1], Tok::kMonth, m, true);
    }
    OfferKeyword("today", Tok::kPeriod, kToday);
    OfferKeyword("yesterday", Tok::kPeriod, kYesterday);
    OfferTwoWords("this", "week", kThisWeek);
    OfferTwoWords("last", "week", kLastWeek);
    OfferTwoWords("this", "month", kThisMonth);
    OfferTwoWords("last", "month", kLastMonth);
    OfferTwoWords("this", "quarter", kThisQuarter);
    OfferTwoWords("last", "quarter", kLastQuarter);
    OfferTwoWords("this", "year", kThisYear);
    OfferTwoWords("last", "year", kLastYear);
    OfferKeyword("from", Tok::kFrom);
    // "to" is also the start of "today"; the five-character match wins, so the order of these
    // calls is free.
    OfferKeyword("to", Tok::kTo);
  }

  void IllegalInput() {
    if (errors_.ScannerReported()) {
      errors_.Scanner({});  // counted; only the first message is kept
      return;
    }
    // The message is built from the whole text, not from the offending character: what follows the
    // first newline is the expression, what precedes it the mode. "$$$number\nabc" gives "abc  is
    // not a legal filter expression for numbers".
    const char* newline = std::strchr(src_, '\n');
    if (newline == nullptr) {
      errors_.Scanner("Illegal filter expression: no type specified");
      return;
    }
    std::size_t nl = static_cast<std::size_t>(newline - src_);
    // Skips the three dollar signs; the length test keeps the subtraction from wrapping when the
    // first line is shorter than that.
    std::string mode_word = nl > 3 ? std::string(src_ + 3, nl - 3) : std::string();
    errors_.Scanner(std::string(newline + 1) + "  is not a legal filter expression for " +
                    mode_word + "s");
  }

  const char* src_;
  std::size_t size_;
  std::size_t pos_ = 0;
  Mode mode_ = Mode::kInitial;
  ErrorState& errors_;
  std::size_t best_len_ = 0;
  Token best_;
};

// --- Calendar ---

constexpr LONG kDay = 86400;

// Saturates instead of truncating, so a time beyond the 32-bit range stays at its near end and
// does not wrap to the other sign.
LONG Clamp32(std::time_t t) {
  if (t > INT32_MAX) return INT32_MAX;
  if (t < INT32_MIN) return INT32_MIN;
  return static_cast<LONG>(t);
}

// Local midnight of a day; months and days outside their range roll over.
std::time_t LocalDay(int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year;
  tm.tm_mon = month;
  tm.tm_mday = day;
  // Lets mktime work out from the date whether daylight saving time applies.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// Turns names of days, months and periods into pairs of first and last second, both in local time.
// The moment is fixed at construction, so the dates of one expression all refer to the same now.
class Calendar {
 public:
  explicit Calendar(std::time_t now) : now_(now) {
    localtime_r(&now_, &today_);
    midnight_ = Clamp32(LocalDay(today_.tm_year, today_.tm_mon, today_.tm_mday));
  }
  LONG Now() const { return Clamp32(now_); }
  int Year() const { return today_.tm_year; }

  // Picks the latest such month that has begun: in March, may means May of last year, and mar
  // means the whole current March, its remaining days included.
  std::pair<LONG, LONG> Month(int month) const {
    int year = month <= today_.tm_mon ? today_.tm_year : today_.tm_year - 1;
    return MonthOf(year, month);
  }
  std::pair<LONG, LONG> Weekday(int weekday) const {
    // Days back to the latest such weekday, 0 if it is today. The added 7 is needed because %
    // keeps the sign: on a Tuesday (2), Friday (5) gives -3, then 4 days back.
    int d = ((today_.tm_wday - weekday) % 7 + 7) % 7;
    LONG start = midnight_ - d * kDay;
    return {start, start + kDay - 1};
  }
  // Weeks start on Sunday. The "this" periods end at the current moment, today ends with its last
  // second, and the "last" periods end one second before the current period begins.
  std::pair<LONG, LONG> PeriodOf(int period) const {
    const LONG week = midnight_ - today_.tm_wday * kDay;
    // First month of the current quarter by integer division: August is 7, 7 / 3 * 3 is 6, which
    // is July.
    const int quarter = today_.tm_mon / 3 * 3;
    const LONG quarter_start = Clamp32(LocalDay(today_.tm_year, quarter, 1));
    const LONG year_start = Clamp32(LocalDay(today_.tm_year, 0, 1));
    switch (period) {
      case kToday:
        return {midnight_, midnight_ + kDay - 1};
      case kYesterday:
        return {midnight_ - kDay, midnight_ - 1};
      case kThisWeek:
        return {week, Now()};
      case kLastWeek:
        return {week - 7 * kDay, week - 1};
      case kThisMonth:
        return {midnight_ - (today_.tm_mday - 1) * kDay, Now()};
      case kLastMonth:
        return today_.tm_mon == 0 ? MonthOf(today_.tm_year - 1, 11)
                                  : MonthOf(today_.tm_year, today_.tm_mon - 1);
      case kThisQuarter:
        return {quarter_start, Now()};
      case kLastQuarter: {
        // In the first quarter the previous one starts in October (9) of the year before.
        LONG start = quarter == 0 ? Clamp32(LocalDay(today_.tm_year - 1, 9, 1))
                                  : Clamp32(LocalDay(today_.tm_year, quarter - 3, 1));
        return {start, quarter_start - 1};
      }
      case kThisYear:
        return {year_start, Now()};
      case kLastYear:
        return {Clamp32(LocalDay(today_.tm_year - 1, 0, 1)), year_start - 1};
      default:
        return {0, 0};
    }
  }

 private:
  static std::pair<LONG, LONG> MonthOf(int year, int month) {
    // The end is one second before the next month starts. For December, month + 1 is 12, which
    // LocalDay rolls over to January of the next year.
    return {Clamp32(LocalDay(year, month, 1)), Clamp32(LocalDay(year, month + 1, 1) - 1)};
  }
  std::time_t now_;
  std::tm today_{};
  LONG midnight_ = 0;
};

// --- Parser ---

struct SyntaxStop {};

// Recursive descent with one token of look-ahead in tok_. The levels call each other from weakest
// to strongest binding: OR, AND, NOT, predicate, sum, product, sign, primary. Each method starts
// with tok_ on its first token and leaves it on the first one it did not use.
class Parser {
 public:
  Parser(const char* text, std::time_t now, ErrorState& errors)
      : scanner_(text, errors), calendar_(now), errors_(errors) {
    tok_ = scanner_.Next();
  }

  // The check for kEnd rejects leftovers: a complete expression followed by a further token is a
  // syntax error.
  NodePtr ParseFilter() {
    NodePtr root = Condition();
    if (tok_.kind != Tok::kEnd) SyntaxError();
    return root;
  }

 private:
  // Nesting deeper than the parser's stack is a syntax error, as are chains
  // so long that the tree would be too deep to compile.
  static constexpr int kMaxNesting = 199;
  static constexpr int kMaxHeight = 1000;

  [[noreturn]] void SyntaxError() {
    if (tok_.kind == Tok::kEnd)
      errors_.Syntax("Illegal input '" + tok_.lexeme + "'");
    else
      errors_.Syntax("Syntax error at '" + tok_.lexeme + "'");
    // Unwinds to ParseExpression. Nodes built so far are held by unique_ptr and are freed on the
    // way, so callers need no cleanup.
    throw SyntaxStop{};
  }
  void Advance() { tok_ = scanner_.Next(); }
  void Expect(Tok kind) {
    if (tok_.kind != kind) SyntaxError();
    Advance();
  }
  // Guards the loops, where Nest does not help: a or b or c becomes ((a or b) or c), which deepens
  // the tree with each operator without any recursion in the parser.
  NodePtr Checked(NodePtr node) {
    if (node->Height() > kMaxHeight) SyntaxError();
    return node;
  }
  struct Nest {
    explicit Nest(Parser& p) : p_(p) {
      // One counter serves NOT, signs and parentheses together; the 200th open level throws. The
      // destructor does not run after a throw from here, which leaves the count one too high, but
      // the parse is over by then.
      if (++p_.nesting_ > kMaxNesting) p_.SyntaxError();
    }
    ~Nest() { --p_.nesting_; }
    Parser& p_;
  };

  NodePtr Condition() {
    NodePtr left = AndCondition();
    while (tok_.kind == Tok::kOr) {
      Advance();
      NodePtr right = AndCondition();
      left = Checked(MakeBoolean(BoolOp::kOr, std::move(left), std::move(right)));
    }
    return left;
  }

  NodePtr AndCondition() {
    NodePtr left = NotCondition();
    while (tok_.kind == Tok::kAnd) {
      Advance();
      NodePtr right = NotCondition();
      left = Checked(MakeBoolean(BoolOp::kAnd, std::move(left), std::move(right)));
    }
    return left;
  }

  NodePtr NotCondition() {
    if (tok_.kind != Tok::kNot) return Predicate();
    Nest nest(*this);
    Advance();
    return MakeNot(NotCondition());
  }

  NodePtr Predicate() {
    switch (tok_.kind) {
      case Tok::kCompare: {
        // The operator must be read before Advance overwrites tok_.
        auto op = static_cast<CompareOp>(tok_.sub);
        Advance();
        return Typed(op, Operand());
      }
      // The AND between the bounds is consumed here, as Operand stops in front of it. So "between
      // 1 and 5 and 7" is the range 1 to 5, then an AND with the predicate 7.
      case Tok::kBetween: {
        Advance();
        NodePtr low = Operand();
        Expect(Tok::kAnd);
        NodePtr high = Operand();
        if (low->Kind() != kNumber || high->Kind() != kNumber)
          errors_.Semantic("The operands of BETWEEN must be numbers");
        return MakeBetween(std::move(low), std::move(high));
      }
      case Tok::kIn:
        return InList();
      case Tok::kFrom: {
        Advance();
        NodePtr first = TimePoint();
        // Stays null without a TO part, which MakeFromTo takes as an interval ending now.
        NodePtr second;
        if (tok_.kind == Tok::kTo) {
          Advance();
          second = TimePoint();
        }
        return MakeFromTo(std::move(first), std::move(second), calendar_.Now());
      }
      default:
        // An operand without an operator means equality, so 5 is the same as = 5.
        return Typed(CompareOp::kEq, Operand());
    }
  }

  // Number operands get wrapped into a comparison. Null, text and time nodes are returned as they
  // are and take no operator but '='; any other one is recorded as a semantic error while the
  // parse goes on.
  NodePtr Typed(CompareOp op, NodePtr operand) {
    const char* message = nullptr;
    switch (operand->Kind()) {
      case kNumber:
        return MakeCompare(op, std::move(operand));
      case kNullKind:
        message = "The '=' operator is the only valid comparison operator for NULL";
        break;
      case kText:
        message = "The '=' operator is the only valid comparison operator for strings";
        break;
      case kTime:
        message = "The '=' operator is the only valid comparison operator for dates";
        break;
      default:
        errors_.Semantic("The comparison operand is not a data item");
        return operand;
    }
    if (op != CompareOp::kEq) errors_.Semantic(message);
    return operand;
  }

  NodePtr InList() {
    Advance();
    Expect(Tok::kLParen);
    HRTM list = rtm_create("Number List", 5, 1);
    // Handing the list over before any number is read matters: the syntax errors below throw, and
    // the node's destructor then deletes the list.
    NodePtr node = MakeIn(list);  // owns the list from here on
    if (list == 0 || rtm_col_add(list, RTM_COL_LONG, "Number") < 0) {
      errors_.Semantic("Out of memory");
      return node;
    }
    for (;;) {
      // Needs a number after the parenthesis and after each comma, so an empty list and a trailing
      // comma are syntax errors.
      if (tok_.kind != Tok::kNumber) SyntaxError();
      HRTMROW row = rtm_row_add(list);
      if (row != 0) rtm_row_set(list, row, 0, RtmValue::Number(tok_.number));
      Advance();
      if (tok_.kind != Tok::kComma) break;
      Advance();
    }
    Expect(Tok::kRParen);
    return node;
  }

  // Left-associative: 10 - 4 - 3 is built as (10 - 4) - 3. Since Term is read first on both sides,
  // 2 + 3 * 4 becomes 2 + (3 * 4).
  NodePtr Operand() {
    NodePtr left = Term();
    while (tok_.kind == Tok::kPlus || tok_.kind == Tok::kMinus) {
      ArithOp op = tok_.kind == Tok::kPlus ? ArithOp::kAdd : ArithOp::kSub;
      Advance();
      left = Arithmetic(op, std::move(left), Term());
    }
    return left;
  }

  NodePtr Term() {
    NodePtr left = Unary();
    for (;;) {
      ArithOp op;
      if (tok_.kind == Tok::kStar)
        op = ArithOp::kMul;
      else if (tok_.kind == Tok::kSlash)
        op = ArithOp::kDiv;
      else if (tok_.kind == Tok::kPercent)
        op = ArithOp::kMod;
      else
        return left;
      Advance();
      left = Arithmetic(op, std::move(left), Unary());
    }
  }

  NodePtr Arithmetic(ArithOp op, NodePtr left, NodePtr right) {
    if (left->Kind() != kNumber || right->Kind() != kNumber)
      errors_.Semantic("The operands of arithmetic must be numbers");
    return Checked(MakeBinary(op, std::move(left), std::move(right)));
  }

  NodePtr Unary() {
    if (tok_.kind != Tok::kMinus && tok_.kind != Tok::kPlus) return Primary();
    Nest nest(*this);
    bool minus = tok_.kind == Tok::kMinus;
    Advance();
    NodePtr child = Unary();
    if (child->Kind() != kNumber) errors_.Semantic("The operands of arithmetic must be numbers");
    // A plus adds no node; its operand is returned unchanged once its kind has been checked.
    return minus ? MakeNegation(std::move(child)) : std::move(child);
  }

  NodePtr Primary() {
    switch (tok_.kind) {
      case Tok::kText: {
        // The text is moved out before Advance replaces the token.
        NodePtr node = MakeString(std::move(tok_.text));
        Advance();
        return node;
      }
      case Tok::kNumber: {
        NodePtr node = MakeInteger(tok_.number);
        Advance();
        return node;
      }
      case Tok::kNull:
        Advance();
        return MakeNull();
      case Tok::kLParen: {
        Nest nest(*this);
        Advance();
        // A parenthesis may hold a full condition, not just arithmetic, so the recursion restarts
        // at the weakest level.
        NodePtr inner = Condition();
        Expect(Tok::kRParen);
        return MakeGroup(std::move(inner));
      }
      case Tok::kPeriod: {
        auto [start, end] = calendar_.PeriodOf(tok_.sub);
        Advance();
        return MakeInterval(start, end);
      }
      case Tok::kMonth:
      case Tok::kWeekday:
      case Tok::kTimeNumber:
        // No Advance here: TimePoint looks at the current token itself to tell a name from a month
        // number.
        return TimePoint();
      default:
        SyntaxError();
    }
  }

  // Reads a month name, a weekday or month/day with an optional /year. Periods such as today are
  // not accepted here, so they cannot be the ends of a FROM range.
  NodePtr TimePoint() {
    if (tok_.kind == Tok::kMonth || tok_.kind == Tok::kWeekday) {
      auto [start, end] =
          tok_.kind == Tok::kMonth ? calendar_.Month(tok_.sub) : calendar_.Weekday(tok_.sub);
      Advance();
      return MakeInterval(start, end);
    }
    if (tok_.kind != Tok::kTimeNumber) SyntaxError();
    LONG month = tok_.number;
    Advance();
    Expect(Tok::kSlash);
    if (tok_.kind != Tok::kTimeNumber) SyntaxError();
    LONG day = tok_.number;
    Advance();
    bool has_year = false;
    LONG year = 0;
    if (tok_.kind == Tok::kSlash) {
      Advance();
      if (tok_.kind != Tok::kTimeNumber) SyntaxError();
      has_year = true;
      year = tok_.number;
      Advance();
    }
    return Date(month, day, has_year, year);
  }

  // The days of a month (1..12) of a year counted from 1900.
  static LONG DaysInMonth(int tm_year, LONG month) {
    static constexpr LONG kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const long y = 1900L + tm_year;
    // The century rule matters at both ends of the range: tm_year 0 is 1900, a common year, and
    // tm_year 100 is 2000, a leap year.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
  }

  NodePtr Date(LONG month, LONG day, bool has_year, LONG year) {
    // The written year counts from 1900, as in tm_year: 99 is 1999 and 124 is 2024. Without a year
    // the current one is taken.
    int tm_year = has_year && year >= 0 ? static_cast<int>(year) : calendar_.Year();
    // A day past its month's end (2/30, 4/31, 2/29 of a common year) is no date, as 13/1 is
    // none; the calendar conversion would otherwise carry it into the next month.
    bool valid = month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(tm_year, month);
    // LocalDay counts months from 0. An invalid date skips the conversion, which would roll it
    // over to another day.
    std::time_t start = valid ? LocalDay(tm_year, month - 1, day) : -1;
    // The 32-bit calendar conversion takes 1970 to 2038 only.
    if (start < 0 || start > INT32_MAX - (kDay - 1)) valid = false;
    if (!valid) {
      // Large enough: the scanner limits each number to 32 bits, so at most 11 characters each,
      // and the longest message has 55.
      char text[100];
      if (has_year)
        std::snprintf(text, sizeof text, "%ld/%ld/%ld is not a valid date",
                      static_cast<long>(month), static_cast<long>(day), static_cast<long>(year));
      else
        std::snprintf(text, sizeof text, "%ld/%ld is not a valid date", static_cast<long>(month),
                      static_cast<long>(day));
      errors_.Semantic(text);
      // A placeholder that lets the parse go on; the recorded error keeps the tree from being
      // returned.
      return MakeInterval(0, 0);
    }
    // The range check left room for a whole day, so neither this cast nor the end of the day below
    // can leave the 32-bit range.
    LONG s = static_cast<LONG>(start);
    return MakeInterval(s, s + kDay - 1);
  }

  Scanner scanner_;
  Calendar calendar_;
  ErrorState& errors_;
  Token tok_;
  int nesting_ = 0;
};

}  // namespace

NodePtr ParseExpression(const char* text, std::time_t now, std::string& error) {
  ErrorState errors;
  NodePtr root;
  try {
    Parser parser(text, now, errors);
    root = parser.ParseFilter();
  } catch (const SyntaxStop&) {
    root.reset();
  }
  // A tree can be complete and still be refused, since illegal characters and semantic errors are
  // recorded without a throw. On success the error string is left untouched.
  if (errors.Any() || !root) {
    error = errors.Text();
    return nullptr;
  }
  return root;
}

}  // namespace pm::filterexpr
