/*
 * Walks the members of an aggregate so that a visitor gets each one with its own type, without a
 * list of member names kept by hand. CountMembers finds how many there are by trying longer and
 * longer initialiser lists made of AnyMember, and ForEachMember uses that number to pick the one
 * branch whose structured binding has as many names. The branch then hands the members to the
 * visitor one after the other. kIsCall lets a visitor tell the calls of a table from its plain
 * values. Nothing is kept between walks; whatever a walk gathers lives in the visitor.
 */
#pragma once
// The members of a call table, one by one, for the start-up test: a table is
// a plain aggregate of function pointers, std::function members and plain
// values, so its members are counted by aggregate initialisation and reached
// through a structured binding.
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace pm::test {

namespace detail {
// Fills any position of an initialiser list, whether the member there is a function pointer, a
// std::function or a plain value. The conversion has no body, so a use that is really evaluated
// would compile and then fail at link time.
struct AnyMember {
  // T is deduced from the member being initialised. The operator isn't explicit because an
  // aggregate's members are copy-initialised, and an explicit conversion isn't considered there:
  // the first probe would fail and the count would be 0. An array type can't be deduced, since a
  // function can't return an array.
  template <class T>
  operator T() const;  // only named in unevaluated aggregate initialisation
};

// Counts by growing the pack A, one AnyMember for each member found so far. The caller gives T
// alone, so the search starts with an empty pack. For struct { void (*f)(); int n; } the lists of
// one and two placeholders are accepted, the list of three has an initialiser too many, and the
// result is 2.
template <class T, class... A>
constexpr std::size_t CountMembers() {
  // The requires-expression turns an ill-formed initialisation into false where it would otherwise
  // be a compile error. A list may be shorter than the table; the members left over are then
  // initialised from an empty list, or from their default initialiser. A member after the first
  // has to allow that: if the second has neither a default constructor nor a default initialiser,
  // the probe with one placeholder already fails and the count ends at 0.
  if constexpr (requires { T{A{}..., AnyMember{}}; }) {
    // The search stops at the first length that fails; it doesn't look for a longer one that might
    // work. A nested struct counts as one member, because AnyMember converts to the whole struct
    // at once.
    return CountMembers<T, A..., AnyMember>();
  } else {
    // The pack holds the placeholders accepted so far, without the one that just failed, so
    // nothing is subtracted. An empty aggregate arrives here at once with 0. An array member
    // raises the number, since each of its elements takes an initialiser: struct { int n; int
    // a[2]; } gives 3, while a structured binding for it has 2 names.
    return sizeof...(A);
  }
}

// The answer for a type that isn't a std::function. Another kind of callable class, such as a
// lambda's type, also ends here, and kIsCall then treats it as a plain value.
template <class T>
struct IsStdFunction : std::false_type {};
// Matches a std::function of any signature: for std::function<int(char)>, R is int and A holds
// char. The match is on the exact type, so a const std::function or a reference to one falls back
// to false. A const function pointer is still recognised by the traits in kIsCall. A visitor that
// works with the declared type of its parameter therefore strips the reference and the const
// before it asks kIsCall.
template <class R, class... A>
struct IsStdFunction<std::function<R(A...)>> : std::true_type {};
}  // namespace detail

// Whether a member is a call (a function pointer or a std::function).
template <class M>
constexpr bool kIsCall = (std::is_pointer_v<M> && std::is_function_v<std::remove_pointer_t<M>>) ||
                         detail::IsStdFunction<M>::value;

// The most members ForEachMember walks.
inline constexpr std::size_t kMaxWalkedMembers = 64;

// Calls visit(member) for every member of the table, in declaration order.
template <class T, class Visit>
void ForEachMember(T& table, Visit&& visit) {
  // Without this check a class with constructors could get into CountMembers, which would then
  // count constructor arguments and not members. An aggregate also has no private or protected
  // data members of its own, so the bindings below may name them. A const table is accepted: the
  // const is taken off for the check and the count, and stays on the members the visitor gets.
  static_assert(std::is_aggregate_v<std::remove_const_t<T>>, "a call table is an aggregate");
  // N has to be a constant expression, as it steers the if constexpr chain below. It depends on
  // the type alone and not on what the table holds: a table full of null pointers has the same N
  // as a filled one. A member added to a table moves N up by one at the next compile, and so to
  // the next branch, with no edit here.
  constexpr std::size_t N = detail::CountMembers<std::remove_const_t<T>>();
  // The chain below has no final else. With N above its last branch the walk would visit nothing,
  // and a test built on it would pass without having looked at a member; here the compile stops
  // instead. A higher kMaxWalkedMembers therefore needs the branches up to the new limit along
  // with it. The 64 in the message is plain text and doesn't follow the constant.
  static_assert(N > 0 && N <= kMaxWalkedMembers, "a call table of 1 to 64 members");
  // Nothing to bind for a count that the assertion above has already turned down. The conditions
  // of this chain depend on T, so the matching branch is instantiated and the others are dropped.
  // An ordinary if would compile them all, and a binding with the wrong number of names is an
  // error.
  if constexpr (N == 0) {
  } else if constexpr (N == 1) {
    // With auto& the names refer to the members of the caller's table. Plain auto would bind them
    // to a copy, and a visitor that sets a member would change that copy. For a const table auto
    // deduces const, so the same line gives const members. With a single member, m0 is that member
    // and not the struct around it.
    auto& [m0] = table;
    // The visitor is called by its name, as an lvalue, although Visit&& also accepts a temporary
    // lambda. One object thus serves the whole walk, and what it holds, such as a counter or a
    // captured vector, carries over from one call to the next.
    visit(m0);
  } else if constexpr (N == 2) {
    // Names are tied to members by their position in the declaration: for struct { void (*f)();
    // int n; } m0 is f and m1 is n. No member's own name reaches the visitor.
    auto& [m0, m1] = table;
    // Separate statements fix the order: the visit of m0 has ended before that of m1 begins. As
    // arguments of one function call the two could run in either order, and the declaration order
    // promised above would be lost.
    visit(m0); visit(m1);
  } else if constexpr (N == 3) {
    // A structured binding has to name exactly as many members as the struct has; it can't leave
    // some out or name more. That is why each count has a branch of its own and one long list
    // can't serve the smaller tables.
    auto& [m0, m1, m2] = table;
    // These calls may be different instantiations of the visitor, one for each member type. It
    // needs a generic operator() or overloads, and its body has to compile for whatever types the
    // table holds. Code that suits calls only, such as a comparison with nullptr, goes behind an
    // if constexpr on kIsCall.
    visit(m0); visit(m1); visit(m2);
  } else if constexpr (N == 4) {
    // The parameter is T&, so a function's result that is a non-const table by value can't be
    // passed directly; it has to be put in a variable first.
    auto& [m0, m1, m2, m3] = table;
    // What the visitor returns is dropped, so it can't end the walk early: one that looks for the
    // first null call still gets the later members and has to remember by itself that it is done.
    // If it throws, the exception leaves the walk and the remaining members aren't visited.
    visit(m0); visit(m1); visit(m2); visit(m3);
  } else if constexpr (N == 5) {
    auto& [m0, m1, m2, m3, m4] = table;
    // A member is read when its turn comes, not when the walk starts. If the visitor changes the
    // table's last member while it is at m0, the call for m4 sees the new value, because the names
    // are references.
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4);
  } else if constexpr (N == 6) {
    auto& [m0, m1, m2, m3, m4, m5] = table;
    // Visiting isn't calling. The visitor gets the pointer or the std::function itself, a null
    // pointer or an empty std::function included, and has to test it before it makes a call: an
    // empty std::function throws std::bad_function_call, and calling a null function pointer is
    // undefined behaviour.
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5);
  } else if constexpr (N == 7) {
    auto& [m0, m1, m2, m3, m4, m5, m6] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6);
  } else if constexpr (N == 8) {
    // The non-static data members are what is counted and bound. Static members, member functions
    // and nested types take neither an initialiser nor a name, so adding one of those to a table
    // of 8 leaves N at 8.
    auto& [m0, m1, m2, m3, m4, m5, m6, m7] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7);
  } else if constexpr (N == 9) {
    // A base class makes the two counts differ: an aggregate may have one, and it takes an
    // initialiser of its own, yet the binding has no name for it. A table with an empty base and 8
    // members counts as 9, arrives at this line and doesn't compile, as it has 8 members for 9
    // names. Tables therefore keep their members directly in themselves.
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8);
  } else if constexpr (N == 10) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9] = table;
    // The compiler checks the names against the table, but not this row of calls against the
    // names. A branch without visit(m7) could still compile and would silently leave out the
    // eighth member. After an edit the row has to be checked by eye: N calls, from m0 to the name
    // numbered N - 1, each once and in order.
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9);
  } else if constexpr (N == 11) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10);
  } else if constexpr (N == 12) {
    // A structured binding refuses a class with an anonymous union member. A table that needs such
    // alternatives has to hold them in a named member, which counts once.
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11);
  } else if constexpr (N == 13) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12] = table;
    // The members arrive as lvalues. A visitor that takes auto& or auto&& gets the member itself;
    // one that takes auto gets a copy, which for a std::function includes its target, and can't
    // change the table through it.
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12);
  } else if constexpr (N == 14) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13);
  } else if constexpr (N == 15) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14] = table;
    // Position is what tells members of equal type apart. A visitor that reports which member is
    // wrong keeps its own counter: started at 0 and raised after each call, it stands at 14 during
    // the last visit here, the index of m14.
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14);
  } else if constexpr (N == 16) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15);
  } else if constexpr (N == 17) {
    // The branch is chosen while compiling, so at run time a walk is a straight run of calls with
    // no test of N and no loop. Each pair of table type and visitor type gets its own instance of
    // ForEachMember, holding its one branch.
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16);
  } else if constexpr (N == 18) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17);
  } else if constexpr (N == 19) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18);
  } else if constexpr (N == 20) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19] = table;
    // Two walks over tables of the same type go in the same order. Values gathered from one, for
    // instance before an installer runs, line up index by index with values gathered from the
    // other: entry 19 comes from m19 in both.
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19);
  } else if constexpr (N == 21) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20);
  } else if constexpr (N == 22) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21] = table;
    // Reordering the members of a table needs no change here, but it changes the order of the
    // visits. A visitor that relies on an index has to follow; one that decides by type or by
    // kIsCall needs no change.
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21);
  } else if constexpr (N == 23) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22);
  } else if constexpr (N == 24) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23] = table;
    // A visitor may keep the address of a member past the walk, since it points into the caller's
    // table and not into a local copy. It stays good as long as the table itself lives.
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23);
  } else if constexpr (N == 25) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24);
  } else if constexpr (N == 26) {
    // Each branch is a block of its own, so the names can be declared afresh here, with types
    // unrelated to those of the same names in other branches.
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25);
  } else if constexpr (N == 27) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26);
  } else if constexpr (N == 28) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27] = table;
    // On a non-const table a visitor can also write. Assigning nullptr to each member for which
    // kIsCall holds clears the calls, as both a function pointer and a std::function accept it,
    // and leaves the plain values as they are. On a const table the same visitor wouldn't compile.
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27);
  } else if constexpr (N == 29) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28);
  } else if constexpr (N == 30) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29);
  } else if constexpr (N == 31) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30);
  } else if constexpr (N == 32) {
    // The count that leads here took 33 instantiations of CountMembers, for packs of 0 to 32
    // placeholders: 32 that were extended and a last one whose probe failed. Each further member
    // makes that chain one longer, which is a compile-time cost and not a run-time one.
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31);
  } else if constexpr (N == 33) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32);
  } else if constexpr (N == 34) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33);
  } else if constexpr (N == 35) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34);
  } else if constexpr (N == 36) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35] = table;
    // A visitor that counts calls with kIsCall may well end below 36. A data pointer such as const
    // char* is a pointer, but not to a function, so it isn't counted, and neither are numbers and
    // strings.
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35);
  } else if constexpr (N == 37) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36);
  } else if constexpr (N == 38) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37);
  } else if constexpr (N == 39) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38);
  } else if constexpr (N == 40) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39] = table;
    // A nested struct arrives as a single member. If its contents matter, the visitor can call
    // ForEachMember on it in turn: that is a separate instance with its own N, and the outer walk
    // goes on with the next member afterwards.
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39);
  } else if constexpr (N == 41) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40);
  } else if constexpr (N == 42) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41);
  } else if constexpr (N == 43) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42);
  } else if constexpr (N == 44) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43] = table;
    // Equal values aren't merged. Two members that hold the same function are visited one after
    // the other like different ones, so this branch makes 44 calls however few distinct functions
    // the table has.
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43);
  } else if constexpr (N == 45) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44);
  } else if constexpr (N == 46) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45);
  } else if constexpr (N == 47) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46);
  } else if constexpr (N == 48) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47] = table;
    // A GoogleTest ASSERT that fails inside a visitor lambda returns from that one call and not
    // from the walk or the test. The members after it are still visited, and the caller has to
    // check for the failure itself if it must stop.
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46); visit(m47);
  } else if constexpr (N == 49) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46); visit(m47); visit(m48);
  } else if constexpr (N == 50) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46); visit(m47); visit(m48); visit(m49);
  } else if constexpr (N == 51) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46); visit(m47); visit(m48); visit(m49); visit(m50);
  } else if constexpr (N == 52) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46); visit(m47); visit(m48); visit(m49); visit(m50); visit(m51);
  } else if constexpr (N == 53) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46); visit(m47); visit(m48); visit(m49); visit(m50); visit(m51); visit(m52);
  } else if constexpr (N == 54) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46); visit(m47); visit(m48); visit(m49); visit(m50); visit(m51); visit(m52); visit(m53);
  } else if constexpr (N == 55) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53, m54] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46); visit(m47); visit(m48); visit(m49); visit(m50); visit(m51); visit(m52); visit(m53); visit(m54);
  } else if constexpr (N == 56) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53, m54, m55] = table;
    // A generic visitor is instantiated once for each distinct member type and not once for each
    // member: 56 members of three types give three bodies, called 56 times in all.
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46); visit(m47); visit(m48); visit(m49); visit(m50); visit(m51); visit(m52); visit(m53); visit(m54); visit(m55);
  } else if constexpr (N == 57) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53, m54, m55, m56] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46); visit(m47); visit(m48); visit(m49); visit(m50); visit(m51); visit(m52); visit(m53); visit(m54); visit(m55); visit(m56);
  } else if constexpr (N == 58) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53, m54, m55, m56, m57] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46); visit(m47); visit(m48); visit(m49); visit(m50); visit(m51); visit(m52); visit(m53); visit(m54); visit(m55); visit(m56); visit(m57);
  } else if constexpr (N == 59) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53, m54, m55, m56, m57, m58] = table;
    // A static variable inside a generic visitor's body belongs to one instantiation, so members
    // of different types would each count in a variable of their own. A running index over all 59
    // members has to be captured, or be a member of the visitor.
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46); visit(m47); visit(m48); visit(m49); visit(m50); visit(m51); visit(m52); visit(m53); visit(m54); visit(m55); visit(m56); visit(m57); visit(m58);
  } else if constexpr (N == 60) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53, m54, m55, m56, m57, m58, m59] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46); visit(m47); visit(m48); visit(m49); visit(m50); visit(m51); visit(m52); visit(m53); visit(m54); visit(m55); visit(m56); visit(m57); visit(m58); visit(m59);
  } else if constexpr (N == 61) {
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53, m54, m55, m56, m57, m58, m59, m60] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46); visit(m47); visit(m48); visit(m49); visit(m50); visit(m51); visit(m52); visit(m53); visit(m54); visit(m55); visit(m56); visit(m57); visit(m58); visit(m59); visit(m60);
  } else if constexpr (N == 62) {
    // A table of 62 has room for two more members. A third would make N 65 and stop the compile
    // where the table is walked, not where it is declared; a table that isn't walked has no such
    // limit.
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53, m54, m55, m56, m57, m58, m59, m60, m61] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46); visit(m47); visit(m48); visit(m49); visit(m50); visit(m51); visit(m52); visit(m53); visit(m54); visit(m55); visit(m56); visit(m57); visit(m58); visit(m59); visit(m60); visit(m61);
  } else if constexpr (N == 63) {
    // The assertion at the top checks the range of N, not that each value in it has a branch. If
    // the condition for one count were missing, or carried a neighbour's number by mistake, a
    // table of that size would compile and get no visits at all. A copied branch therefore needs
    // its number changed along with its two lists.
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53, m54, m55, m56, m57, m58, m59, m60, m61, m62] = table;
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46); visit(m47); visit(m48); visit(m49); visit(m50); visit(m51); visit(m52); visit(m53); visit(m54); visit(m55); visit(m56); visit(m57); visit(m58); visit(m59); visit(m60); visit(m61); visit(m62);
  } else if constexpr (N == 64) {
    // The branch for the limit itself: the assertion lets N equal to kMaxWalkedMembers through,
    // and m63 is the last name. A branch for 65 would add m64 both to the names and to the calls.
    auto& [m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53, m54, m55, m56, m57, m58, m59, m60, m61, m62, m63] = table;
    // When the row of calls has run, the walk is over and returns nothing. A result, such as the
    // number of calls found or the positions of the null ones, is read from what the visitor
    // captured or from a named visitor object passed in, as Visit&& then refers to the caller's
    // own object.
    visit(m0); visit(m1); visit(m2); visit(m3); visit(m4); visit(m5); visit(m6); visit(m7); visit(m8); visit(m9); visit(m10); visit(m11); visit(m12); visit(m13); visit(m14); visit(m15); visit(m16); visit(m17); visit(m18); visit(m19); visit(m20); visit(m21); visit(m22); visit(m23); visit(m24); visit(m25); visit(m26); visit(m27); visit(m28); visit(m29); visit(m30); visit(m31); visit(m32); visit(m33); visit(m34); visit(m35); visit(m36); visit(m37); visit(m38); visit(m39); visit(m40); visit(m41); visit(m42); visit(m43); visit(m44); visit(m45); visit(m46); visit(m47); visit(m48); visit(m49); visit(m50); visit(m51); visit(m52); visit(m53); visit(m54); visit(m55); visit(m56); visit(m57); visit(m58); visit(m59); visit(m60); visit(m61); visit(m62); visit(m63);
  }
}

}  // namespace pm::test
