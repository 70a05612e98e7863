// Build tool: reads a lexer definition and writes a run-time lexer table
// (docs/parser_tables.md): one DFA per mode, longest match, the first rule
// of a mode winning a tie.
//
// Definition lines ('#' starts a comment line):
//   mode NAME                       starts a mode (the first is the start mode)
//   rule TOKEN pass|skip CHANGE RE  CHANGE: none, pop, or push:NAME
// RE runs to the end of the line: characters, \n \t \r \xHH and \ before
// any other character for itself, '.' any byte, [...] classes with ranges
// and a leading ^, ( ), |, *, + and ?.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/parserrt/tools/table_writer.h"

namespace {

// The automaton built from the rules of one mode. Nodes refer to each other by index, since add()
// may move the whole vector and would invalidate pointers. A node with a character set moves on by
// reading a byte; one without is left without reading.
struct Nfa {
  struct Node {
    std::vector<bool> chars;  // empty: epsilon node
    std::vector<int> next;
    int rule = -1;  // accepting for this rule
  };
  std::vector<Node> nodes;
  int add() {
    nodes.emplace_back();
    return static_cast<int>(nodes.size()) - 1;
  }
};

// A piece of the automaton with one entry and one exit. The exit node has no character set, so
// edges added to it later are epsilon edges.
struct Fragment {
  int start, end;
};

[[noreturn]] void fail(int line, const std::string& message) {
  std::cerr << "lexer definition:" << line << ": error: " << message << "\n";
  std::exit(1);
}

// Recursive descent over the expression: alternation() calls sequence(), which calls repeat(),
// which calls atom(), and a group leads back to alternation(). Each level returns a Fragment that
// its caller links up. The text is held by reference and must outlive the parser.
class RegexParser {
 public:
  RegexParser(Nfa& nfa, const std::string& text, int line) : nfa_(nfa), s_(text), line_(line) {}
  Fragment parse() {
    Fragment f = alternation();
    // alternation() stops only at the end or at a ')' that no open group claims.
    if (pos_ != s_.size()) fail(line_, "unexpected ')' in expression");
    return f;
  }

 private:
  Fragment alternation() {
    Fragment f = sequence();
    while (pos_ < s_.size() && s_[pos_] == '|') {
      ++pos_;
      Fragment g = sequence();
      int start = nfa_.add(), end = nfa_.add();
      nfa_.nodes[start].next = {f.start, g.start};
      nfa_.nodes[f.end].next.push_back(end);
      nfa_.nodes[g.end].next.push_back(end);
      f = {start, end};
    }
    return f;
  }
  // Starts from a single node that is both entry and exit, so an empty sequence, as in "a|" or
  // "()", is valid and matches the empty string.
  Fragment sequence() {
    int start = nfa_.add();
    Fragment f{start, start};
    while (pos_ < s_.size() && s_[pos_] != '|' && s_[pos_] != ')') {
      Fragment g = repeat();
      nfa_.nodes[f.end].next.push_back(g.start);
      f.end = g.end;
    }
    return f;
  }
  Fragment repeat() {
    Fragment f = atom();
    while (pos_ < s_.size() && (s_[pos_] == '*' || s_[pos_] == '+' || s_[pos_] == '?')) {
      char op = s_[pos_++];
      // Fresh outer nodes keep the loop edge inside this fragment, whatever is joined to it later.
      // For '+' the edge that bypasses the fragment is left out, and for '?' the edge back to its
      // start. The loop around this also accepts stacked operators such as "a+?", each wrapping
      // the result so far.
      int start = nfa_.add(), end = nfa_.add();
      nfa_.nodes[start].next.push_back(f.start);
      if (op != '+') nfa_.nodes[start].next.push_back(end);
      nfa_.nodes[f.end].next.push_back(end);
      if (op != '?') nfa_.nodes[f.end].next.push_back(f.start);
      f = {start, end};
    }
    return f;
  }
  int escaped() {
    if (pos_ >= s_.size()) fail(line_, "expression ends in a backslash");
    char c = s_[pos_++];
    switch (c) {
      case 'n':
        return '\n';
      case 't':
        return '\t';
      case 'r':
        return '\r';
      case 'x': {
        if (s_.size() - pos_ < 2) fail(line_, "\\x needs two hex digits");
        int v = std::stoi(s_.substr(pos_, 2), nullptr, 16);
        pos_ += 2;
        return v;
      }
      default:
        // Through unsigned char, so that bytes above 127 stay usable as indexes into the 256-entry
        // set.
        return static_cast<unsigned char>(c);
    }
  }
  Fragment chars(std::vector<bool> set) {
    int start = nfa_.add(), end = nfa_.add();
    // The set has 256 entries even if none is true, so its size alone marks this as a character
    // node.
    nfa_.nodes[start].chars = std::move(set);
    nfa_.nodes[start].next.push_back(end);
    return {start, end};
  }
  // sequence() has made sure that a character is left, so the first read needs no check.
  Fragment atom() {
    char c = s_[pos_++];
    if (c == '(') {
      Fragment f = alternation();
      if (pos_ >= s_.size() || s_[pos_] != ')') fail(line_, "missing ')'");
      ++pos_;
      return f;
    }
    std::vector<bool> set(256, false);
    if (c == '.') {
      set.assign(256, true);
    } else if (c == '[') {
      bool negate = pos_ < s_.size() && s_[pos_] == '^';
      if (negate) ++pos_;
      // A ']' directly after "[" or "[^" is an ordinary member: "[]a]" holds ']' and 'a'.
      bool first = true;
      while (pos_ < s_.size() && (s_[pos_] != ']' || first)) {
        first = false;
        int lo = s_[pos_] == '\\' ? (++pos_, escaped()) : static_cast<unsigned char>(s_[pos_++]);
        int hi = lo;
        // A '-' just before the closing bracket is no range, so "[a-]" holds 'a' and '-'.
        if (pos_ + 1 < s_.size() && s_[pos_] == '-' && s_[pos_ + 1] != ']') {
          ++pos_;
          hi = s_[pos_] == '\\' ? (++pos_, escaped()) : static_cast<unsigned char>(s_[pos_++]);
        }
        for (int v = lo; v <= hi; ++v) set[static_cast<std::size_t>(v)] = true;
      }
      if (pos_ >= s_.size()) fail(line_, "missing ']'");
      ++pos_;
      // Flipped only after all members are in; a negated class therefore also matches the line
      // feed unless it lists it.
      if (negate) set.flip();
    } else if (c == '\\') {
      set[static_cast<std::size_t>(escaped())] = true;
    } else if (c == '*' || c == '+' || c == '?' || c == ')') {
      fail(line_, std::string("misplaced '") + c + "'");
    } else {
      set[static_cast<unsigned char>(c)] = true;
    }
    return chars(std::move(set));
  }

  Nfa& nfa_;
  const std::string& s_;
  int line_;
  std::size_t pos_ = 0;
};

// The line is kept because the mode change is resolved after the whole definition has been read,
// and errors found then still have to name their line.
struct Rule {
  int token;
  bool passed;
  std::string change;  // none, pop or push:NAME
  int line;
};

struct Mode {
  std::string name;
  Nfa nfa;
  int start = -1;
  std::vector<Rule> rules;
};

// Adds all nodes reachable without reading a character. Character nodes stay in the set but are
// not followed. A node is queued only when newly inserted, so the cycles made by '*' and '+' come
// to an end.
std::set<int> closure(const Nfa& nfa, std::set<int> states) {
  std::vector<int> work(states.begin(), states.end());
  while (!work.empty()) {
    int s = work.back();
    work.pop_back();
    if (!nfa.nodes[static_cast<std::size_t>(s)].chars.empty()) continue;
    for (int n : nfa.nodes[static_cast<std::size_t>(s)].next)
      if (states.insert(n).second) work.push_back(n);
  }
  return states;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DEFINITION OUTPUT\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::perror(argv[1]);
    return 1;
  }
  std::vector<Mode> modes;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    // Keeps the carriage return of a CRLF line from becoming part of the expression.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::istringstream words(text);
    std::string keyword;
    if (!(words >> keyword) || keyword[0] == '#') continue;
    if (keyword == "mode") {
      Mode mode;
      if (!(words >> mode.name)) fail(line, "mode needs a name");
      mode.start = mode.nfa.add();
      modes.push_back(std::move(mode));
      continue;
    }
    if (keyword != "rule") fail(line, "unknown keyword " + keyword);
    if (modes.empty()) fail(line, "rule before the first mode");
    Rule rule{0, false, "", line};
    std::string pass;
    if (!(words >> rule.token >> pass >> rule.change)) fail(line, "rule needs token, pass, change");
    if (pass != "pass" && pass != "skip") fail(line, "pass or skip expected");
    rule.passed = pass == "pass";
    std::string re;
    std::getline(words >> std::ws, re);
    if (re.empty()) fail(line, "rule without expression");
    Mode& mode = modes.back();
    Fragment f = RegexParser(mode.nfa, re, line).parse();
    // The rule's position in its mode is stored at the exit node and later decides ties. All rules
    // of a mode hang off the same start node, so they are matched in parallel.
    mode.nfa.nodes[static_cast<std::size_t>(f.end)].rule = static_cast<int>(mode.rules.size());
    mode.nfa.nodes[static_cast<std::size_t>(mode.start)].next.push_back(f.start);
    mode.rules.push_back(rule);
  }
  if (modes.empty()) fail(0, "no modes");
  // Runs after all modes are known, so a push may name a mode defined further down.
  auto mode_index = [&](const std::string& name, int line) {
    for (std::size_t i = 0; i < modes.size(); ++i)
      if (modes[i].name == name) return static_cast<int>(i);
    fail(line, "unknown mode " + name);
  };
  pm::parserrt::tools::TableWriter out("SSLX");
  out.word(1);
  out.word(static_cast<int>(modes.size()));
  for (const Mode& mode : modes) {
    // Subset construction: each DFA state is the set of nodes the automaton can be in at once, and
    // index gives the number of a set already seen. With the single rule "a", the start set is {0,
    // 1, 2} and reading 'a' gives {3}, so the mode has two states. The start set comes first
    // because the run time starts in state 0.
    std::map<std::set<int>, int> index;
    std::vector<std::set<int>> dstates{closure(mode.nfa, {mode.start})};
    index[dstates[0]] = 0;
    std::vector<std::vector<int>> next;
    // dstates grows while this loop runs, so it is walked by index and ends when no new set turns
    // up.
    for (std::size_t d = 0; d < dstates.size(); ++d) {
      std::vector<int> row(256, -1);
      for (int c = 0; c < 256; ++c) {
        std::set<int> target;
        for (int s : dstates[d]) {
          const auto& node = mode.nfa.nodes[static_cast<std::size_t>(s)];
          if (!node.chars.empty() && node.chars[static_cast<std::size_t>(c)])
            target.insert(node.next.begin(), node.next.end());
        }
        if (target.empty()) continue;
        target = closure(mode.nfa, target);
        // The number offered is the slot the set would get in dstates, so it has to be pushed
        // whenever emplace() added it. A known set returns its old number.
        auto [it, added] = index.emplace(target, static_cast<int>(dstates.size()));
        if (added) dstates.push_back(target);
        row[static_cast<std::size_t>(c)] = it->second;
      }
      next.push_back(std::move(row));
    }
    out.word(static_cast<int>(dstates.size()));
    for (std::size_t d = 0; d < dstates.size(); ++d) {
      int rule = -1;
      for (int s : dstates[d]) {
        int r = mode.nfa.nodes[static_cast<std::size_t>(s)].rule;
        // The lowest rule index wins, which makes the earlier line in the definition take a tie. A
        // keyword rule must therefore stand before a more general rule that matches the same text.
        if (r >= 0 && (rule < 0 || r < rule)) rule = r;
      }
      // Not accepting. The three words are the values of kNoToken, no flags and kNoModeChange, in
      // the order in which SSLexTable reads them.
      if (rule < 0) {
        out.word(INT32_MIN);
        out.word(0);
        out.word(-2);
      } else {
        const Rule& r = mode.rules[static_cast<std::size_t>(rule)];
        out.word(r.token);
        out.word(r.passed ? 1 : 0);
        if (r.change == "none")
          out.word(-2);
        else if (r.change == "pop")
          out.word(-1);
        else if (r.change.rfind("push:", 0) == 0)
          out.word(mode_index(r.change.substr(5), r.line));
        else
          fail(r.line, "bad mode change " + r.change);
      }
      // Transitions follow the three header words and complete the 259 words of a state; -1 stands
      // where no node accepts the byte.
      for (int c = 0; c < 256; ++c) out.word(next[d][static_cast<std::size_t>(c)]);
    }
  }
  if (!out.save(argv[2])) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
