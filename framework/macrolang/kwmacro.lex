# Lexer definition of the macro language (built by lex_tables).
mode text
rule 1 pass none [^\\{]+
rule 2 pass none \\[^\n]
rule 3 skip push:macro \{

mode macro
rule 4 skip none [\t\n\r ]
rule 5 pass none "([\x20\x21\x23-\x5b\x5d-\xff]|\\+[\x20-\x5b\x5d-\xff])*"
rule 7 pass none [+\-]?[0-9]+
rule 11 pass none [Bb][Ee][Gg][Ii][Nn]
rule 12 pass none [Ee][Nn][Dd]
rule 17 pass none [Cc][Oo][Nn][Dd][Ii][Tt][Ii][Oo][Nn][Aa][Ll]
rule 18 pass none [Pp][Rr][Oo][Pp][Aa][Gg][Aa][Tt][Ii][Nn][Gg]
rule 6 pass none [A-Za-z_][A-Za-z0-9_]*
rule 8 pass none ,
rule 9 pass none \(
rule 10 pass none \)
rule 13 pass none \[
rule 14 pass none \]
rule 15 pass none <
rule 16 pass none >
rule 19 skip push:comment /\*
rule 20 skip pop \}

mode comment
rule 23 skip pop \*/
rule 22 skip none \*[^/]
rule 21 skip none [^*]
