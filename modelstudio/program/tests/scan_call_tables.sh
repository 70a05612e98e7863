#!/usr/bin/env bash
# Writes the start-up test's list of call tables and hosts, found in the
# headers it is given (those of the libraries the program links):
#   - a call table is a struct with call members (std::function, function
#     pointers, or aliases of either) that a header-level function reads:
#     one without arguments answering a copy or a const reference of the
#     struct (`CurrentXCalls()`; a mutable reference is a state), or
#     else a setter answering the table it replaced (read by setting an
#     empty table and putting the old one back);
#   - a host is a class with virtual members that a function without
#     arguments answers by pointer or reference; a class in the same header
#     that derives from it is its default, which must not answer after
#     start-up (a host derived from the default, extending it, does); a
#     default named Built... is the built routine itself, which may.
# A struct with call members that a header-level setter takes but nothing
# reads is written as unreadable, so the test names it.
#
# usage: scan_call_tables.sh <root> <output.cpp> (<header> | @<list file>)...
#                            [--depfile <file>]
# Headers are given relative to <root> (a list file names one a line); the
# output is only replaced when it changes, so the test is not rebuilt for
# an unrelated header edit. The depfile names every header read, so a
# build rescans when one changes.
set -euo pipefail
root=$(cd "$1" && pwd)
out=$2
shift 2
headers=()
depfile=
while [ $# -gt 0 ]; do
  case $1 in
    --depfile) depfile=$2; shift 2 ;;
    @*) mapfile -t listed < "${1#@}"; for h in "${listed[@]}"; do [ -n "$h" ] && headers+=("$h"); done; shift ;;
    *) headers+=("$1"); shift ;;
  esac
done
case $out in /*) ;; *) out=$PWD/$out ;; esac
case $depfile in /* | "") ;; *) depfile=$PWD/$depfile ;; esac
cd "$root"
tmp=$(mktemp)
trap 'rm -f "$tmp" "$tmp.rows"' EXIT

awk -v q="'" '
function trim(s) { gsub(/^[ \t\n]+|[ \t\n]+$/, "", s); return s }
function squeeze(s) { gsub(/[ \t\n]+/, " ", s); return trim(s) }
function nsname(   i, s) {
  s = ""
  for (i = 1; i <= depth; i++)
    if (kind[i] == "ns" && name[i] != "") s = (s == "" ? name[i] : s "::" name[i])
  return s
}
function qualify(t, ns) {
  sub(/^::/, "", t)
  if (t ~ /::/ || ns == "") return t
  return ns "::" t
}
# Resolves a type named in namespace ns to a recorded struct or class.
function resolve(t, ns, table,   q, n) {
  sub(/^::/, "", t)
  q = ns
  while (1) {
    n = (q == "" ? t : q "::" t)
    if (n in table) return n
    if (q == "") return ""
    if (q ~ /::/) sub(/::[^:]+$/, "", q); else q = ""
  }
}
function is_call_type(t) {
  t = squeeze(t)
  sub(/^(const|mutable|static|inline) /, "", t)
  if (t ~ /^(::)?std::function</) return 1
  sub(/.*::/, "", t)
  return (t in callalias)
}
# One statement at struct scope: a call member (its name), or "".
function call_member(s,   m, t) {
  s = squeeze(s)
  if (s ~ /^(using|typedef|friend|static|template|enum|struct|class|public|private|protected)( |$)/) return ""
  sub(/ *=.*$/, "", s)
  if (match(s, /\( *\* *[A-Za-z_][A-Za-z0-9_]* *\) *\(/)) {
    m = substr(s, RSTART, RLENGTH); gsub(/[(* )]/, "", m); return m
  }
  if (s ~ /\(/ && s !~ /^(::)?std::function</) return ""
  if (!match(s, /[A-Za-z_][A-Za-z0-9_]* *(\[[^]]*\])? *$/)) return ""
  m = substr(s, RSTART); t = substr(s, 1, RSTART - 1)
  sub(/ *\[.*/, "", m)
  if (is_call_type(t)) return m
  # A member of a named type may be a call by an alias of a later header:
  # decided once every header is read.
  t = squeeze(t); sub(/^(const|mutable) /, "", t); sub(/.*::/, "", t)
  if (t ~ /^[A-Za-z_][A-Za-z0-9_]*$/) return "?" t ":" m
  return ""
}
function note_alias(s,   n) {
  s = squeeze(s)
  if (s ~ /^using [A-Za-z_][A-Za-z0-9_]* = /) {
    n = s; sub(/^using /, "", n); sub(/ .*/, "", n)
    if (s ~ /= *(::)?std::function</ || s ~ /\( *\* *\) *\(/) callalias[n] = 1
  } else if (s ~ /^typedef /) {
    if (match(s, /\( *\* *[A-Za-z_][A-Za-z0-9_]* *\) *\(/)) {
      n = substr(s, RSTART, RLENGTH); gsub(/[(* )]/, "", n); callalias[n] = 1
    } else if (s ~ /^typedef (::)?std::function</) {
      n = s; sub(/.* /, "", n); callalias[n] = 1
    }
  }
}
# A header-level function declaration without a body.
function note_decl(s, ns,   ret, fname, args) {
  s = squeeze(s)
  if (s !~ /\)( const)?( noexcept)?$/) return
  s = " " s; gsub(/ [A-Z][A-Z0-9_]*_API /, " ", s); s = trim(s)
  sub(/^(extern|inline|static) /, "", s)
  if (!match(s, /[A-Za-z_][A-Za-z0-9_]* *\(.*\)( noexcept)?$/)) return
  ret = trim(substr(s, 1, RSTART - 1)); fname = substr(s, RSTART)
  args = fname; sub(/^[^(]*\(/, "", args); sub(/\)( noexcept)?$/, "", args); args = trim(args)
  sub(/ *\(.*/, "", fname)
  ndecl++
  dret[ndecl] = ret; dname[ndecl] = fname; dargs[ndecl] = args; dns[ndecl] = ns; dfile[ndecl] = curfile
}
function finish_struct(i) {
  if (sname[i] == "") return
  if (members[i] != "" && !isclass[i]) {
    structs[sname[i]] = 1; sfile[sname[i]] = curfile; smembers[sname[i]] = members[i]
  }
  if (isclass[i] && virt[i] && sname[i] ~ /Host$/) { hosts[sname[i]] = 1; hfile[sname[i]] = curfile }
  if (sbase[i] != "") { nderived++; dername[nderived] = sname[i]; derbase[nderived] = sbase[i]; derns[nderived] = sns[i]; derfile[nderived] = curfile }
}
function flush_file(   text, n, i, c, st, h, nest) {
  text = buf; buf = ""
  # Comments, strings and preprocessor lines carry no declarations.
  gsub(/\/\*([^*]|\*+[^*\/])*\*+\//, " ", text)
  n = split(text, lines, "\n"); text = ""
  for (i = 1; i <= n; i++) {
    sub(/\/\/.*/, "", lines[i])
    if (lines[i] ~ /^[ \t]*#/) continue
    text = text lines[i] "\n"
  }
  gsub(/"([^"\\]|\\.)*"/, "\"\"", text)
  gsub(q "([^" q "\\\\]|\\\\.)*" q, "0", text)
  depth = 0; st = ""; skip = 0
  n = length(text)
  for (i = 1; i <= n; i++) {
    c = substr(text, i, 1)
    if (skip > 0) {
      if (c == "{") skip++
      else if (c == "}") skip--
      continue
    }
    if (c == "{") {
      h = squeeze(st)
      # A class exported from its library reads as one that is not.
      if (h ~ /^(struct|class) [A-Z][A-Z0-9_]*_API [A-Za-z_]/) sub(/ [A-Z][A-Z0-9_]*_API /, " ", h)
      depth++; kind[depth] = "other"; name[depth] = ""; sname[depth] = ""
      if (h ~ /^(inline )?namespace( [A-Za-z_:][A-Za-z0-9_:]*)?$/) {
        kind[depth] = "ns"; name[depth] = h; sub(/^(inline )?namespace ?/, "", name[depth])
      } else if (h ~ /^(template *<.*> *)?(struct|class) [A-Za-z_][A-Za-z0-9_]*( final)?( *:.*)?$/ &&
                 (depth == 1 || kind[depth - 1] == "ns")) {
        kind[depth] = "struct"
        isclass[depth] = (h ~ /(^|> *)class /)
        nest = h; sub(/^(template *<.*> *)?(struct|class) /, "", nest)
        sbase[depth] = ""
        if (nest ~ /:/) {
          sbase[depth] = nest; sub(/^[^:]*: */, "", sbase[depth]); sub(/^(public|protected|private) /, "", sbase[depth])
          sub(/[ ,<].*/, "", sbase[depth])
        }
        sub(/[ :].*/, "", nest)
        sns[depth] = nsname()
        sname[depth] = (h ~ /^template/ ? "" : qualify(nest, sns[depth]))
        members[depth] = ""; virt[depth] = 0; hidden[depth] = isclass[depth]
      } else if (depth > 1 && kind[depth - 1] == "struct" && h != "" && h !~ /\)( const)?( noexcept)?( override)?( final)?$/ &&
                 h !~ /^(enum|union|struct|class)( |$)/ && h !~ /\) *(const *)?(noexcept *)?(override *)?:/) {
        # A member with a braced initializer: the statement goes on.
        depth--; skip = 1; continue
      }
      st = ""
      continue
    }
    if (c == "}") {
      if (depth > 0) {
        if (kind[depth] == "struct") finish_struct(depth)
        depth--
      }
      st = ""
      continue
    }
    if (c == ";") {
      if (depth > 0 && kind[depth] == "struct") {
        if (st ~ /(^|[^A-Za-z0-9_])virtual /) virt[depth] = 1
        note_alias(st)
        h = call_member(st)
        if (h != "" && !hidden[depth]) members[depth] = members[depth] " " h
      } else if (depth == 0 || kind[depth] == "ns") {
        note_alias(st)
        note_decl(st, nsname())
      }
      st = ""
      continue
    }
    if (c == ":" && depth > 0 && kind[depth] == "struct" && squeeze(st) ~ /^(public|private|protected)$/) {
      hidden[depth] = (squeeze(st) != "public"); st = ""; continue
    }
    st = st c
  }
}
FNR == 1 && NR > 1 { flush_file() }
FNR == 1 { curfile = FILENAME }
{ buf = buf $0 "\n" }
END {
  flush_file()
  # Only structs with calls are tables.
  for (s in structs) {
    n = split(smembers[s], ms, " "); kept = ""
    for (k = 1; k <= n; k++) {
      m = ms[k]
      if (m ~ /^\?/) {
        t = m; sub(/^\?/, "", t); sub(/:.*/, "", t); sub(/^[^:]*:/, "", m)
        if (!(t in callalias)) continue
      }
      kept = kept " " m
    }
    if (kept == "") delete structs[s]; else smembers[s] = kept
  }
  for (d = 1; d <= ndecl; d++) {
    ret = dret[d]; ns = dns[d]
    byref = (ret ~ /&$/); byptr = (ret ~ /\*$/)
    t = ret; sub(/^const /, "", t); sub(/ *[&*]$/, "", t)
    tq = resolve(t, ns, structs)
    fq = qualify(dname[d], ns)
    if (tq != "" && !byptr) {
      if ((dargs[d] == "" || dargs[d] == "void") && (!byref || ret ~ /^const /)) {
        if (!(tq in getter) || dname[d] ~ /^Current/) getter[tq] = fq
      } else {
        a = dargs[d]; sub(/^const /, "", a); sub(/ *&? *[A-Za-z_0-9]*$/, "", a)
        if (resolve(a, ns, structs) == tq && !byref) swapper[tq] = fq
      }
    }
    if (tq == "") {
      a = dargs[d]; sub(/^const /, "", a); sub(/ *[&*]? *[A-Za-z_0-9]*$/, "", a)
      aq = resolve(a, ns, structs)
      if (aq != "" && dname[d] ~ /^(Set|Install)/) setonly[aq] = fq
    }
    hq = resolve(t, ns, hosts)
    if (hq != "" && (byref || byptr) && (dargs[d] == "" || dargs[d] == "void") &&
        (!(hq in hgetter) || (dname[d] ~ /^Current/ && hgetter[hq] !~ /::Current[^:]*$/))) {
      hgetter[hq] = fq; hkind[hq] = (byptr ? "pointer" : "reference")
    }
  }
  for (d = 1; d <= nderived; d++) {
    bq = resolve(derbase[d], derns[d], hosts)
    if (bq != "" && derfile[d] == hfile[bq] && !(bq in hdefault) && dername[d] !~ /(^|::)Built[A-Z][^:]*$/)
      hdefault[bq] = dername[d]
  }
  for (s in structs) {
    if (s in getter) print "table\t" s "\t" sfile[s] "\tget\t" getter[s] "\t" smembers[s]
    else if (s in swapper) print "table\t" s "\t" sfile[s] "\tswap\t" swapper[s] "\t" smembers[s]
    else if (s in setonly) print "unreadable\t" s "\t" sfile[s] "\t\t" setonly[s] "\t" smembers[s]
  }
  for (h in hgetter)
    print "host\t" h "\t" hfile[h] "\t" hkind[h] "\t" hgetter[h] "\t" hdefault[h]
}
' "${headers[@]}" | LC_ALL=C sort > "$tmp.rows"

# The rows as the test reads them.
{
  echo "// Written by modelstudio/program/tests/scan_call_tables.sh from the headers"
  echo "// of the libraries the program links; not edited by hand."
  echo "#include <typeinfo>"
  echo "#include \"modelstudio/program/tests/found_call_tables.h\""
  cut -f3 "$tmp.rows" | LC_ALL=C sort -u | sed 's|.*|#include "&"|'
  echo "namespace pm::test {"
  echo "const std::vector<CallTableEntry>& FoundCallTables() {"
  echo "  static const std::vector<CallTableEntry> tables{"
  while IFS=$'\t' read -r what type file how fn rest; do
    case $what in
      table)
        if [ "$how" = get ]; then read_it="const $type t = $fn();"
        else read_it="const $type t = $fn($type{}); $fn(t);"; fi
        checks=""
        for m in $rest; do checks+=" if (!t.$m) unset.push_back(\"$m\");"; done
        n=$(wc -w <<<"$rest")
        echo "      {\"$type\", \"$file\", $n, [] {"
        echo "         $read_it std::vector<std::string> unset;$checks"
        echo "         return CallTableState{CountCalls(t), unset}; }},"
        ;;
      unreadable)
        echo "      {\"$type\", \"$file\", -1, nullptr},"
        ;;
    esac
  done < "$tmp.rows"
  echo "  };"
  echo "  return tables;"
  echo "}"
  echo "const std::vector<HostEntry>& FoundHosts() {"
  echo "  static const std::vector<HostEntry> hosts{"
  while IFS=$'\t' read -r what type file how fn dflt; do
    [ "$what" = host ] || continue
    if [ "$how" = pointer ]; then test_it="return $fn() != nullptr;"
    elif [ -n "$dflt" ]; then test_it="return typeid($fn()) != typeid($dflt);"
    else test_it="(void)$fn(); return true;"; fi
    echo "      {\"$type\", \"$file\", [] { $test_it }},"
  done < "$tmp.rows"
  echo "  };"
  echo "  return hosts;"
  echo "}"
  echo "}  // namespace pm::test"
} > "$tmp"
rm -f "$tmp.rows"
mkdir -p "$(dirname "$out")"
if ! cmp -s "$tmp" "$out" 2>/dev/null; then cp "$tmp" "$out"; fi
if [ -n "$depfile" ]; then
  { printf '%s:' "$out"; for h in "${headers[@]}"; do printf ' \\\n  %s' "$root/$h"; done; echo; } > "$depfile"
fi
