/* Grammar of the macro language. Only the tables are used: tools/yacc_tables
   carries them into the parser table of the macro parser, whose reduce
   actions (kwmacro_parser.cpp) are numbered by the rules below, in order. */
%define lr.type lalr
%expect 0

%token CHARACTERLITERAL 1
%token ESCAPEDCHAR 2
%token QUOTEDSTRING 5
%token MACRONAME 6
%token INTEGER 7
%token COMMA 8
%token LPAREN 9
%token RPAREN 10
%token KW_BEGIN 11
%token KW_END 12
%token LBRACKET 13
%token RBRACKET 14
%token LESS 15
%token GREATER 16
%token KW_CONDITIONAL 17
%token KW_PROPAGATING 18

%%
macro : items ;
items : item
      | items item ;
iteration_block : KW_BEGIN KW_END
                | KW_BEGIN items KW_END ;
parameter_block : LPAREN RPAREN
                | LPAREN item RPAREN
                | LPAREN arguments RPAREN ;
arguments : item COMMA item
          | arguments COMMA item ;
conditional_block : conditional_open conditional_close
                  | conditional_open items conditional_close ;
conditional_open : LBRACKET
                 | KW_CONDITIONAL KW_BEGIN ;
conditional_close : RBRACKET
                  | KW_END ;
propagating_block : propagating_open items propagating_close ;
propagating_open : LESS
                 | KW_PROPAGATING KW_BEGIN ;
propagating_close : GREATER
                  | KW_END ;
macro_head : MACRONAME
           | MACRONAME parameter_block ;
macro_use : macro_head
          | macro_head iteration_block ;
item : INTEGER
     | CHARACTERLITERAL
     | ESCAPEDCHAR
     | QUOTEDSTRING
     | macro_use
     | conditional_block
     | propagating_block ;
%%
