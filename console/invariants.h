// The program's invariants, checked where they must hold. A broken one is a
// fault of the program, never of its input: it is told on standard error
// with its place, and the program stops at once (abort), before a wrong
// figure or a wrong line can reach the screen or a file. The cheap checks
// run in every build; the walks over a whole structure (every entry of an
// index) only where kCheckWholeStructures is set: the test and sanitizer
// builds, so that the installed program pays nothing for them. It lives in
// the lowest folder, so that every folder may assert.
#pragma once

namespace console {

#ifdef LOMVIK_CHECK_WHOLE
inline constexpr bool kCheckWholeStructures = true;
#else
inline constexpr bool kCheckWholeStructures = false;
#endif

[[noreturn]] void InvariantBroken(const char* what, const char* file, int line);

}  // namespace console

#define LOMVIK_INVARIANT(condition) \
  ((condition) ? static_cast<void>(0) : ::console::InvariantBroken(#condition, __FILE__, __LINE__))
