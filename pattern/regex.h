// A regular expression of PCRE2's syntax over a line's stored bytes (CP437,
// one byte a character: no UTF mode), compiled once and JIT-compiled where
// the library can (matched by the interpreter where it cannot). Smart case:
// caseless unless the pattern holds a literal upper-case letter.
//
// The compiled code is shared by copies and never changed after compiling;
// each copy has match data of its own, so one copy a thread may match at
// the same time as the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "pattern/finder.h"

// PCRE2's own types, opaque here: pcre2.h is included by regex.cpp only.
struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

namespace pattern {

// Why a pattern did not compile: PCRE2's own message and the offset in the
// pattern where it stopped.
struct CompileError {
  std::string message;
  size_t offset = 0;
};

class Regex final : public Finder {
 public:
  // The compiled pattern, or why it is not one.
  static std::variant<Regex, CompileError> Compile(std::string_view pattern);
  // The pattern compiled for a text of many lines: ^ and $ hold at each line
  // feed (a line feed and nothing else ends a line), and the case rule is
  // the one given, not the pattern's own.
  static std::variant<Regex, CompileError> CompileForLines(std::string_view pattern, bool caseless);

  Regex(const Regex& other);
  Regex& operator=(const Regex& other);
  Regex(Regex&&) noexcept = default;
  Regex& operator=(Regex&&) noexcept = default;
  ~Regex() override = default;

  // Whether the text holds a match.
  bool Matches(std::string_view text) const { return Find(text, 0).has_value(); }
  std::optional<Span> Find(std::string_view text, size_t from) const override;

  // How a search ended: a match, none, or given up (a match, depth or heap
  // limit, or the JIT's stack), which Find takes as none.
  enum class Outcome : uint8_t { kFound, kNone, kGaveUp };
  // The first match that begins at or after `from`, put in `match`.
  Outcome Search(std::string_view text, size_t from, Span& match) const;

  bool Caseless() const { return caseless_; }
  bool Jitted() const { return jitted_; }

 private:
  struct CodeFree {
    void operator()(pcre2_real_code_8* code) const;
  };
  struct DataFree {
    void operator()(pcre2_real_match_data_8* data) const;
  };
  Regex(std::shared_ptr<const pcre2_real_code_8> code, bool caseless, bool jitted);
  static std::variant<Regex, CompileError> Build(std::string_view pattern, bool caseless, bool forLines);
  static std::unique_ptr<pcre2_real_match_data_8, DataFree> DataFor(const pcre2_real_code_8* code);

  std::shared_ptr<const pcre2_real_code_8> code_;
  std::unique_ptr<pcre2_real_match_data_8, DataFree> data_;  // mutable by PCRE2 while matching
  bool caseless_ = false;
  bool jitted_ = false;
};

// "PCRE2's message at offset N", as the prompt's box tells it.
std::string DescribeError(const CompileError& e);

}  // namespace pattern
