// Which matcher a pattern gets. RE2 and PCRE2's DFA matcher run in time
// linear in the line (their states are the pattern's, not the paths through
// it); RE2, several times the faster, takes what re2_syntax.h can write for
// it with the same meaning, PCRE2's DFA most of the rest of the syntax. What
// only a backtracking matcher gives (back references, look-arounds, atomic
// groups and possessive quantifiers, \K, \G, verbs, recursion and
// subroutine calls, conditions, callouts) and the extended option (whose
// comments would swallow the wrapping a DFA search adds) go to the JIT with
// a match limit per line instead.
#pragma once

#include <cstdint>
#include <string_view>

namespace pattern {

enum class Engine : uint8_t { kRe2, kDfa, kBacktrack };

// The engine the pattern's text asks for, matched with the case rule given;
// a pattern with a back reference PCRE2 counts (a number that might be an
// octal escape) is told by the caller, from the compiled code, and one RE2
// will not compile (a repeat past its count of 1,000, a program past its
// memory) goes to PCRE2's DFA.
Engine EngineFor(std::string_view pattern, bool caseless);

// The engine's name as a person reads it: "RE2", "PCRE2 DFA", "PCRE2 JIT".
std::string_view EngineName(Engine e);

}  // namespace pattern
