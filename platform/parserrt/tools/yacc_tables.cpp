// Build tool: compiled together with a bison parser (PM_BISON_OUTPUT names
// the generated C file) and writes that parser's tables, expanded from
// bison's packed form, as a run-time parser table (docs/parser_tables.md).
// Nothing of bison runs in the product; only its tables are carried over.
#include <cstdio>
#include <vector>

#include "platform/parserrt/tools/table_writer.h"

static int yylex();
static void yyerror(const char*) {}

#include PM_BISON_OUTPUT

static int yylex() { return 0; }

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
    return 2;
  }
  (void)&yyparse;
  const int states = YYNSTATES, terminals = YYNTOKENS, nonterminals = YYNNTS;
  const int rules = YYNRULES;
  pm::parserrt::tools::TableWriter out("SSYT");
  out.word(1);
  out.word(states);
  out.word(terminals);
  out.word(nonterminals);
  out.word(rules);
  std::vector<std::pair<int, int>> map{{-1, 0}};
  for (int token = 1; token <= YYMAXUTOK; ++token) {
    int symbol = YYTRANSLATE(token);
    if (symbol != YYSYMBOL_YYUNDEF && symbol != YYSYMBOL_YYerror) map.emplace_back(token, symbol);
  }
  out.word(static_cast<int>(map.size()));
  for (auto [token, symbol] : map) {
    out.word(token);
    out.word(symbol);
  }
  // bison's tables number rules from 1 ($accept is 1), 0 meaning error;
  // production p of the run-time table is bison's rule p + 1.
  auto reduce = [](int rule) { return rule == 0 ? 0 : -(rule - 1) - 2; };
  for (int s = 0; s < states; ++s) {
    for (int t = 0; t < terminals; ++t) {
      int action = reduce(yydefact[s]);
      const int base = yypact[s];
      if (!yypact_value_is_default(base)) {
        const int i = base + t;
        if (0 <= i && i <= YYLAST && yycheck[i] == t) {
          const int v = yytable[i];
          if (yytable_value_is_error(v) || v == 0)
            action = 0;
          else if (v > 0)
            action = v == YYFINAL ? -1 : v + 1;
          else
            action = reduce(-v);
        }
      }
      if (t == 1 || t == 2) action = 0;  // bison's error and undefined symbols
      out.word(action);
    }
  }
  for (int s = 0; s < states; ++s) {
    for (int n = 0; n < nonterminals; ++n) {
      const int i = yypgoto[n] + s;
      const int next = (0 <= i && i <= YYLAST && yycheck[i] == s) ? yytable[i] : yydefgoto[n];
      out.word(n == 0 ? -1 : next);  // nothing goes to the augmented start
    }
  }
  for (int r = 0; r < rules; ++r) out.word(yyr2[r + 1]);
  for (int r = 0; r < rules; ++r) out.word(yyr1[r + 1] - terminals);
  if (!out.save(argv[1])) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
