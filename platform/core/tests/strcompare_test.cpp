/*
 * Checks the comparison of code page 1252 texts. The linguistic functions weigh letters first,
 * then accents, then case, with hyphens and apostrophes settling what is otherwise a tie; SortKey
 * packs the same order into a byte string, while the _mbs functions go by byte value. Tables pin
 * single rules and are mostly run in both directions. Sweeps over byte values and pseudo-random
 * texts then look for gaps in the weights and for disagreement between keys and direct comparison.
 */
#include "platform/core/strcompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/winerror.h"

namespace {

using pm::platform::CompareLinguistic;
using pm::platform::SortKey;

// std::string::compare promises just the sign of its result, so it is brought down to -1, 0 or 1
// before it is compared with CompareLinguistic.
int Sign(int v) { return (v > 0) - (v < 0); }

// The result is compared exactly and not just by sign, so the functions have to answer -1, 0 or 1.
// That also lets a test swap the texts and expect -expect.
struct OrderCase {
  const char* name;
  const char* a;
  const char* b;
  int expect;  // -1, 0, 1
};

// Each level runs over the whole text before the next one counts. For "ab" against "Aa" the first
// letters tie, then b comes after a and the answer is 1, although lower case before upper case at
// the first position would have said -1.
TEST(Lstrcmp, OrdersLinguisticallyNotByByteValue) {
  // Some literals are split in two because a hex escape takes in every hex digit that follows:
  // "\xE9" directly followed by an a would be read as one longer number.
  const OrderCase cases[] = {
      {"lower before upper of one letter", "a", "A", -1},
      {"letter decides before case", "A", "b", -1},
      {"upper letter earlier in alphabet first", "B", "a", 1},
      {"case compared over the whole text after letters", "ab", "Aa", 1},
      {"accented letter next to its base", "\xE9", "f", -1},
      {"plain before accented", "e", "\xE9", -1},
      {"accent decides before case", "E", "\xE9", -1},
      {"acute before grave", "\xE9", "\xE8", -1},
      {"accent weighed after all letters",
       "\xE9"
       "a",
       "eb", -1},
      {"caron letter with its base",
       "\x9A"
       "a",
       "sb", -1},
      {"prefix first", "ab", "abc", -1},
      {"digits before letters", "9", "a", -1},
      {"punctuation before digits", "~", "0", -1},
      {"plus after tilde", "~", "+", -1},
      {"underscore before letters", "_", "a", -1},
      {"space before punctuation", " ", "!", -1},
      {"word boundary before letter", "a b", "ab", -1},
      {"hyphen ignored at first", "co-op", "cop", -1},
      {"hyphen decides last", "coop", "co-op", -1},
      {"earlier hyphen first", "co-op", "coo-p", -1},
      {"apostrophe ignored at first", "it's", "itself", -1},
      {"apostrophe decides last", "its", "it's", -1},
      {"ae ligature expands", "\xE6", "ae", 0},
      {"sharp s expands",
       "stra\xDF"
       "e",
       "strasse", 0},
      {"oe ligature expands",
       "\x9C"
       "uvre",
       "oeuvre", 0},
      {"control bytes ignored",
       "a\x01"
       "b",
       "ab", 0},
      {"soft hyphen ignored",
       "co\xAD"
       "op",
       "coop", 0},
      {"thorn after z", "z", "\xFE", -1},
      {"superscript two with two", "2", "\xB2", -1},
      {"superscript two before three", "\xB2", "3", -1},
      {"equal texts", "Process", "Process", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lstrcmp(c.a, c.b), c.expect);
    EXPECT_EQ(lstrcmp(c.b, c.a), -c.expect);
  }
}

TEST(Lstrcmpi, IgnoresCaseButNotAccentsOrMarks) {
  // Case pairs in this code page are not a fixed distance apart: É and é are C9 and E9, but Š and
  // š are 8A and 9A, and ÿ at FF pairs with 9F. Adding 0x20 would miss these.
  const OrderCase cases[] = {
      {"ascii case", "abc", "ABC", 0},
      {"latin-1 case", "\xE9t\xE9", "\xC9T\xC9", 0},
      {"caron pair", "\x9A", "\x8A", 0},
      {"y diaeresis pair", "\xFF", "\x9F", 0},
      {"oe ligature pair", "\x9C", "\x8C", 0},
      {"accent still counts", "\xE9", "E", 1},
      {"hyphen still counts", "co-op", "COOP", 1},
      {"letters still order", "apple", "BANANA", -1},
      {"underscore before letters", "_", "A", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lstrcmpi(c.a, c.b), c.expect);
    EXPECT_EQ(lstrcmpi(c.b, c.a), -c.expect);
  }
}

TEST(Lstrcmp, NullSortsBeforeEveryTextAndEqualsNull) {
  EXPECT_EQ(lstrcmp(nullptr, nullptr), 0);
  // Null is kept apart from the empty text: it sorts before it instead of being equal to it.
  EXPECT_EQ(lstrcmp(nullptr, ""), -1);
  EXPECT_EQ(lstrcmp("", nullptr), 1);
  EXPECT_EQ(lstrcmpi(nullptr, "a"), -1);
  EXPECT_EQ(lstrcmpi("a", nullptr), 1);
}

struct FlagCase {
  const char* name;
  DWORD flags;
  const char* a;
  const char* b;
  int expect;  // CSTR_*
};

TEST(CompareString, EachFlagChangesOnlyItsOwnRule) {
  // The hyphen shows the two sort modes. By default "co-op" and "coop" tie on their letters and
  // the hyphen then puts "co-op" last; with SORT_STRINGSORT the hyphen is a symbol, meets the
  // second o at the third place and sorts before it.
  const FlagCase cases[] = {
      {"accent differs by default", 0, "\xE9", "e", CSTR_GREATER_THAN},
      {"ignore nonspace drops accents", NORM_IGNORENONSPACE, "r\xE9sum\xE9", "resume", CSTR_EQUAL},
      {"ignore nonspace keeps case", NORM_IGNORENONSPACE, "\xC9", "e", CSTR_GREATER_THAN},
      {"ignore case keeps accents", NORM_IGNORECASE, "\xC9", "e", CSTR_GREATER_THAN},
      {"both drop both", NORM_IGNORECASE | NORM_IGNORENONSPACE, "\xC9", "e", CSTR_EQUAL},
      {"ignore symbols drops punctuation", NORM_IGNORESYMBOLS, "a-b.c d", "abcd", CSTR_EQUAL},
      {"ignore symbols keeps digits", NORM_IGNORESYMBOLS, "a1", "a", CSTR_GREATER_THAN},
      {"word sort puts hyphen last", 0, "co-op", "coop", CSTR_GREATER_THAN},
      {"string sort makes hyphen a symbol", SORT_STRINGSORT, "co-op", "coop", CSTR_LESS_THAN},
      {"string sort hyphen before other symbols", SORT_STRINGSORT, "-", "!", CSTR_LESS_THAN},
      {"string sort apostrophe before hyphen", SORT_STRINGSORT, "'", "-", CSTR_LESS_THAN},
      {"string sort ignore case", SORT_STRINGSORT | NORM_IGNORECASE, "A", "a", CSTR_EQUAL},
      {"string sort keeps case", SORT_STRINGSORT, "A", "a", CSTR_GREATER_THAN},
      {"empty texts", 0, "", "", CSTR_EQUAL},
      {"only ignorable against empty", 0, "\x01\x7F\x81", "", CSTR_EQUAL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, c.flags, c.a, -1, c.b, -1), c.expect);
    // CSTR_LESS_THAN, CSTR_EQUAL and CSTR_GREATER_THAN are 1, 2 and 3, so 4 minus the value is the
    // answer for swapped texts: 1 becomes 3 and 2 stays. Using the other locale here also shows
    // that both give the same order.
    EXPECT_EQ(CompareString(LOCALE_SYSTEM_DEFAULT, c.flags, c.b, -1, c.a, -1), 4 - c.expect);
  }
}

TEST(CompareString, CountsLimitTheTextAndNegativeMeansZeroTerminated) {
  EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, "abcdef", 3, "abcxyz", 3), CSTR_EQUAL);
  // One character more than above brings in d against x, which decides.
  EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, "abcdef", 4, "abcxyz", 4), CSTR_LESS_THAN);
  EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, "abc", -1, "abcd", 3), CSTR_EQUAL);
  // A count of 0 is an empty text; it does not mean zero-terminated as a negative count does.
  EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, "x", 0, "", 0), CSTR_EQUAL);
  // A zero byte inside the count is an ignorable character, not an end.
  EXPECT_EQ(CompareString(LOCALE_USER_DEFAULT, 0, "ab\0c", 4, "abc", 3), CSTR_EQUAL);
}

TEST(CompareString, BadArgumentsAnswerZeroWithTheLastError) {
  struct Case {
    const char* name;
    LCID locale;
    DWORD flags;
    const char* a;
    const char* b;
    DWORD error;
  };
  const Case cases[] = {
      {"null first text", LOCALE_USER_DEFAULT, 0, nullptr, "a", ERROR_INVALID_PARAMETER},
      {"null second text", LOCALE_USER_DEFAULT, 0, "a", nullptr, ERROR_INVALID_PARAMETER},
      {"unknown locale", 0x1234, 0, "a", "a", ERROR_INVALID_PARAMETER},
      {"unknown flag", LOCALE_USER_DEFAULT, 0x8, "a", "a", ERROR_INVALID_FLAGS},
      {"unknown high flag", LOCALE_USER_DEFAULT, 0x80000000u, "a", "a", ERROR_INVALID_FLAGS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(ERROR_SUCCESS);
    // 0 is none of the CSTR values, so a failure cannot be taken for "equal", which is 2.
    EXPECT_EQ(CompareString(c.locale, c.flags, c.a, -1, c.b, -1), 0);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

// Every Latin-1 letter must carry the primary weight of the letter it is
// based on: equal to it when case and accents are ignored, and between its
// neighbours in the alphabet otherwise.
TEST(CompareString, EveryAccentedLetterHasItsBaseLetter) {
  // The base is two letters long for ligatures and the sharp s, which expand.
  struct Letter {
    unsigned char byte;
    const char* base;
  };
  const Letter letters[] = {
      {0xC0, "a"}, {0xC1, "a"},  {0xC2, "a"}, {0xC3, "a"}, {0xC4, "a"},  {0xC5, "a"}, {0xC6, "ae"},
      {0xC7, "c"}, {0xC8, "e"},  {0xC9, "e"}, {0xCA, "e"}, {0xCB, "e"},  {0xCC, "i"}, {0xCD, "i"},
      {0xCE, "i"}, {0xCF, "i"},  {0xD0, "d"}, {0xD1, "n"}, {0xD2, "o"},  {0xD3, "o"}, {0xD4, "o"},
      {0xD5, "o"}, {0xD6, "o"},  {0xD8, "o"}, {0xD9, "u"}, {0xDA, "u"},  {0xDB, "u"}, {0xDC, "u"},
      {0xDD, "y"}, {0xDF, "ss"}, {0x83, "f"}, {0x8A, "s"}, {0x8C, "oe"}, {0x8E, "z"}, {0x9F, "y"},
      {0xAA, "a"}, {0xBA, "o"},  {0xB9, "1"}, {0xB2, "2"}, {0xB3, "3"},
  };
  const DWORD loose = NORM_IGNORECASE | NORM_IGNORENONSPACE;
  for (const auto& l : letters) {
    // Runs the byte and its lower-case form; a byte that ToLower leaves alone is simply checked
    // twice.
    for (unsigned char b : {l.byte, pm::cp1252::ToLower(l.byte)}) {
      SCOPED_TRACE(static_cast<int>(b));
      std::string text(1, static_cast<char>(b));
      EXPECT_EQ(CompareLinguistic(text, l.base, loose), 0);
      // Without the loose flags an accented or raised form must differ from its base. Two-letter
      // bases are left out because a lower-case ligature equals its expansion: æ against "ae"
      // gives 0.
      if (std::strlen(l.base) == 1) {
        EXPECT_NE(CompareLinguistic(text, l.base, 0), 0);
      }
      std::string next(l.base);  // the base with its last letter one further on
      // After z comes "{", a symbol that sorts before letters, so there is no neighbour to test.
      // Elsewhere "a" becomes "b", "ae" becomes "af" and "3" becomes "4".
      if (next.back() == 'z') continue;
      next.back() = static_cast<char>(next.back() + 1);
      EXPECT_EQ(CompareLinguistic(text, next, 0), -1);
    }
  }
}

// Exactly the documented bytes are ignorable: each alone equals the empty
// text, every other byte sorts after it.
TEST(CompareString, OnlyControlUndefinedAndSoftHyphenBytesAreIgnored) {
  for (int i = 0; i < 256; ++i) {
    SCOPED_TRACE(i);
    // Bytes 09 to 0D, tab to carriage return, are left out on purpose: they do have a weight.
    bool ignorable = (i <= 0x08) || (i >= 0x0E && i <= 0x1F) || i == 0x7F || i == 0x81 ||
                     i == 0x8D || i == 0x8F || i == 0x90 || i == 0x9D || i == 0xAD;
    std::string text(1, static_cast<char>(i));
    EXPECT_EQ(CompareLinguistic(text, "", SORT_STRINGSORT), ignorable ? 0 : 1);
  }
}

// Distinct bytes that are not letters must not share a weight by accident
// (a symbol listed twice in the table, say).
TEST(CompareString, DistinctSymbolsAndDigitsNeverCompareEqual) {
  std::vector<std::string> singles;
  for (int i = 0; i < 256; ++i) {
    std::string text(1, static_cast<char>(i));
    // Ignorable bytes all equal the empty text and so each other, and would be reported as false
    // clashes. Dropping those 34 leaves 222 texts, or 24531 pairs.
    if (CompareLinguistic(text, "", SORT_STRINGSORT) != 0) singles.push_back(text);
  }
  for (std::size_t i = 0; i < singles.size(); ++i) {
    for (std::size_t j = i + 1; j < singles.size(); ++j) {
      int r = CompareLinguistic(singles[i], singles[j], SORT_STRINGSORT);
      if (r == 0) {
        // The bytes are printed as numbers since many are not printable, and through unsigned char
        // since a signed char would show E9 as -23.
        ADD_FAILURE() << "bytes " << int(static_cast<unsigned char>(singles[i][0])) << " and "
                      << int(static_cast<unsigned char>(singles[j][0]));
      }
    }
  }
}

std::vector<std::string> RandomTexts(std::size_t count, unsigned seed) {
  // Mostly letters and marks, so that ties at the first levels are common.
  const std::string alphabet = "aAbBeE\xE9\xC9\xE8sS\xDF\xE6\xC6-' .!9\x01\x96\xFF\x9F";
  // A fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 rng(seed);
  // Lengths start at 0, so empty texts and duplicates turn up as well; with the leading run a text
  // has at most ten bytes.
  std::uniform_int_distribution<std::size_t> len(0, 6);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> any(0, 255);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < count; ++i) {
    // Half share a leading run, which the comparison skips.
    std::string s = (rng() % 2 == 0) ? "Co-o" : "";
    for (std::size_t n = len(rng); n > 0; --n) {
      // About one character in eight is any byte at all, including zero, so texts made here must
      // be passed with their length or cleaned first.
      s += (rng() % 8 == 0) ? static_cast<char>(any(rng)) : alphabet[pick(rng)];
    }
    out.push_back(s);
  }
  return out;
}

// The sort key and the direct comparison must agree for every flag set, and
// the order must be a consistent total order (antisymmetric, transitive as
// checked through a sort by key).
TEST(SortKey, AgreesWithCompareStringForEveryFlagSet) {
  const auto texts = RandomTexts(400, 7);
  for (DWORD flags = 0; flags < 16; ++flags) {
    // The loop number packs four switches. Its low three bits are the NORM flags themselves, but 8
    // is not a valid flag and is mapped to SORT_STRINGSORT: 13 becomes SORT_STRINGSORT with 5,
    // which ignores case and symbols.
    DWORD f = (flags & 7) | ((flags & 8) ? SORT_STRINGSORT : 0);
    SCOPED_TRACE(f);
    std::vector<std::string> keys;
    for (const auto& t : texts) keys.push_back(SortKey(t, f));
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // A step of 7 keeps the work down: 400 times 58 pairs for each flag set instead of 160000.
      for (std::size_t j = 0; j < texts.size(); j += 7) {
        int direct = CompareLinguistic(texts[i], texts[j], f);
        int by_key = Sign(keys[i].compare(keys[j]));
        ASSERT_EQ(direct, by_key) << i << " " << j;
        ASSERT_EQ(direct, -CompareLinguistic(texts[j], texts[i], f));
      }
    }
    std::vector<std::size_t> order(texts.size());
    // Positions are sorted rather than texts, so that keys and texts stay matched by index.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    for (std::size_t i = 1; i < order.size(); ++i) {
      // Neighbours may be equal, because different texts such as æ and "ae" can share a key.
      ASSERT_LE(CompareLinguistic(texts[order[i - 1]], texts[order[i]], f), 0);
    }
  }
}

TEST(SortKey, SortingByKeyMatchesSortingWithLstrcmp) {
  auto texts = RandomTexts(3000, 11);
  // lstrcmp would stop at a zero byte while SortKey takes the whole string, so the two would be
  // given different texts.
  for (auto& t : texts) t.erase(std::remove(t.begin(), t.end(), '\0'), t.end());
  auto by_cmp = texts;
  std::stable_sort(by_cmp.begin(), by_cmp.end(), [](const std::string& a, const std::string& b) {
    return lstrcmp(a.c_str(), b.c_str()) < 0;
  });
  std::vector<std::pair<std::string, std::string>> keyed;
  // Flags of 0 give the key for the order lstrcmp uses, in which case and accents count.
  for (const auto& t : texts) keyed.emplace_back(SortKey(t, 0), t);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  ASSERT_EQ(keyed.size(), by_cmp.size());
  for (std::size_t i = 0; i < keyed.size(); ++i) {
    // The lists are compared by order and not byte for byte: two spellings that tie may stand in
    // for each other.
    ASSERT_EQ(lstrcmp(keyed[i].second.c_str(), by_cmp[i].c_str()), 0) << i;
  }
}

TEST(CharStepping, NeverPassesTheEndOrTheStart) {
  const char text[] = "ab";
  EXPECT_EQ(CharNext(text), text + 1);
  EXPECT_EQ(CharNext(text + 2), text + 2);  // stays on the terminator
  EXPECT_EQ(CharNext(nullptr), nullptr);
  EXPECT_EQ(CharPrev(text, text + 2), text + 1);
  EXPECT_EQ(CharPrev(text, text), text);
  // A current position before the start is handed back unchanged instead of being moved to the
  // start.
  EXPECT_EQ(CharPrev(text + 1, text), text + 1);  // current before start
  EXPECT_EQ(CharPrev(text, nullptr), text);
  // Code page 1252 has one byte per character, so no byte leads a pair and stepping moves by one.
  for (int b = 0; b < 256; ++b) EXPECT_FALSE(IsDBCSLeadByte(static_cast<BYTE>(b)));
}

TEST(MbsCompare, OrdinalByUnsignedBytesAndLowerCaseFolding) {
  // The bytes must be compared as unsigned: E9 is 233 and follows z at 122, but as a signed char
  // it would be -23 and come first.
  const OrderCase exact[] = {
      {"high byte after ascii", "\xE9", "z", 1},
      {"upper before lower", "B", "a", -1},
      {"prefix first", "ab", "abc", -1},
      {"equal", "R\xF4le", "R\xF4le", 0},
  };
  for (const auto& c : exact) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(_mbscmp(c.a, c.b), c.expect);
    EXPECT_EQ(_mbscmp(c.b, c.a), -c.expect);
  }
  // The direction of folding shows with characters between the two alphabets: the underscore is
  // 5F, before a at 61 but after A at 41, so -1 is right just for folding to lower case.
  const OrderCase folded[] = {
      {"ascii case", "Role", "rOLE", 0},       {"latin-1 case", "R\xD4LE", "r\xF4le", 0},
      {"caron case", "\x8A", "\x9A", 0},       {"folds to lower so underscore first", "_", "A", -1},
      {"different letters", "abc", "ABD", -1},
  };
  for (const auto& c : folded) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(_mbsicmp(c.a, c.b), c.expect);
    EXPECT_EQ(_mbsicmp(c.b, c.a), -c.expect);
  }
  // Null is an error here, with a value of its own, whereas lstrcmp gives null a place in the
  // order.
  EXPECT_EQ(_mbscmp(nullptr, "a"), _NLSCMPERROR);
  EXPECT_EQ(_mbsicmp("a", static_cast<const char*>(nullptr)), _NLSCMPERROR);
}

}  // namespace
