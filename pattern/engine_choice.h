// Which matcher a pattern gets. PCRE2's DFA matcher runs in time linear in
// the line (its states are the pattern's, not the paths through it) and
// takes most of the syntax; what only a backtracking matcher gives (back
// references, look-arounds, atomic groups and possessive quantifiers, \K,
// \G, verbs, recursion and subroutine calls, conditions, callouts) and the
// extended option (whose comments would swallow the wrapping a DFA search
// adds) go to the JIT with a match limit per line instead.
#pragma once

#include <cstdint>
#include <string_view>

namespace pattern {

enum class Engine : uint8_t { kDfa, kBacktrack };

// The engine the pattern's text asks for; a pattern with a back reference
// PCRE2 counts (a number that might be an octal escape) is told by the
// caller, from the compiled code.
Engine EngineFor(std::string_view pattern);

}  // namespace pattern
