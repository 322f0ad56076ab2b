#define PCRE2_CODE_UNIT_WIDTH 8
#include "pattern/regex.h"

#include <pcre2.h>
#include <re2/re2.h>

#include <array>
#include <new>

#include "console/invariants.h"
#include "pattern/nested_repeat.h"
#include "pattern/re2_syntax.h"
#include "pattern/smart_case.h"

namespace pattern {
namespace {

// PCRE2's messages are short; a longer one is cut at this size.
constexpr size_t kMessageRoom = 256;

// The DFA's workspace in ints: PCRE2's own suggestion, grown fourfold while
// a pattern asks for more, up to the last size.
constexpr size_t kWorkspaceFirst = 1000;
constexpr size_t kWorkspaceMost = 16'000;

// Before the pattern, any bytes, as few as may be: matched anchored, the
// DFA then follows a match from every start at once. "\E" ends a "\Q" the
// pattern leaves open, and is nothing otherwise.
constexpr std::string_view kAnyStart = "(?s:.)*?(?:";
constexpr std::string_view kAnyEnd = "\\E)";

std::string ErrorMessage(int code) {
  std::array<PCRE2_UCHAR, kMessageRoom> buffer{};
  const int n = pcre2_get_error_message(code, buffer.data(), buffer.size());
  // PCRE2_ERROR_NOMEMORY means the message was cut to fit; the buffer still ends in a zero, so the
  // shortened text is usable.
  if (n < 0 && n != PCRE2_ERROR_NOMEMORY) return "unknown error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer.data()));
}

using CompileContext = std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)>;

pcre2_code* CompileWith(std::string_view pattern, uint32_t options, pcre2_compile_context* context, int& error,
                        PCRE2_SIZE& offset) {
  return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error, &offset, context);
}

bool IsDfaRefusal(int rc) {
  return rc == PCRE2_ERROR_DFA_UITEM || rc == PCRE2_ERROR_DFA_UCOND || rc == PCRE2_ERROR_DFA_UFUNC ||
         rc == PCRE2_ERROR_DFA_UINVALID_UTF || rc == PCRE2_ERROR_DFA_RECURSE;
}

// The pattern for RE2 over bytes, or none where RE2 will not take it.
std::shared_ptr<const re2::RE2> CompileRe2(std::string_view pattern, bool caseless, bool forLines) {
  const std::optional<std::string> written = Re2Syntax(pattern, caseless, forLines);
  if (!written) return nullptr;
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingLatin1);
  options.set_case_sensitive(!caseless);
  options.set_never_nl(forLines);
  options.set_log_errors(false);
  auto re2 = std::make_shared<const re2::RE2>(re2::StringPiece(written->data(), written->size()), options);
  return re2->ok() ? re2 : nullptr;
}

}  // namespace

void Regex::CodeFree::operator()(pcre2_real_code_8* code) const { pcre2_code_free(code); }
void Regex::DataFree::operator()(pcre2_real_match_data_8* data) const { pcre2_match_data_free(data); }
void Regex::ContextFree::operator()(pcre2_real_match_context_8* context) const { pcre2_match_context_free(context); }

std::unique_ptr<pcre2_real_match_data_8, Regex::DataFree> Regex::DataFor(const pcre2_real_code_8* code) {
  std::unique_ptr<pcre2_real_match_data_8, DataFree> data(pcre2_match_data_create_from_pattern(code, nullptr));
  if (!data) throw std::bad_alloc();
  return data;
}

Regex::Regex(Code code, Code dfa, Code flat, Re2 re2, bool caseless, bool jitted)
    : code_(std::move(code)),
      dfa_(std::move(dfa)),
      flat_(std::move(flat)),
      re2_(std::move(re2)),
      context_(pcre2_match_context_create(nullptr), ContextFree{}),
      dfaContext_(pcre2_match_context_create(nullptr), ContextFree{}),
      data_(DataFor(code_.get())),
      caseless_(caseless),
      jitted_(jitted) {
  if (!context_ || !dfaContext_) throw std::bad_alloc();
  pcre2_set_match_limit(context_.get(), kMatchLimit);
  // The DFA's calls are the look-aheads a line search adds, one step each: no limit.
  pcre2_set_match_limit(dfaContext_.get(), UINT32_MAX);
}

Regex::Regex(const Regex& other)
    : code_(other.code_),
      dfa_(other.dfa_),
      flat_(other.flat_),
      re2_(other.re2_),
      context_(other.context_),
      dfaContext_(other.dfaContext_),
      data_(DataFor(code_.get())),
      caseless_(other.caseless_),
      jitted_(other.jitted_) {}

Regex& Regex::operator=(const Regex& other) {
  if (this != &other) {
    data_ = DataFor(other.code_.get());
    code_ = other.code_;
    dfa_ = other.dfa_;
    flat_ = other.flat_;
    re2_ = other.re2_;
    context_ = other.context_;
    dfaContext_ = other.dfaContext_;
    caseless_ = other.caseless_;
    jitted_ = other.jitted_;
  }
  return *this;
}

std::variant<Regex, CompileError> Regex::Compile(std::string_view pattern) {
  const bool caseless = !HoldsLiteralUpper(pattern);
  return Build(pattern, caseless, false, EngineFor(pattern, caseless));
}

std::variant<Regex, CompileError> Regex::CompileForLines(std::string_view pattern, bool caseless, Engine engine) {
  return Build(pattern, caseless, true, engine);
}

std::variant<Regex, CompileError> Regex::Build(std::string_view pattern, bool caseless, bool forLines, Engine engine) {
  CompileContext context(pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
  if (!context) throw std::bad_alloc();
  // A line ends at a line feed whatever the library was built to take.
  if (forLines) pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
  const uint32_t options = (caseless ? PCRE2_CASELESS : 0u) | (forLines ? PCRE2_MULTILINE : 0u);
  int error = 0;
  PCRE2_SIZE offset = 0;
  std::unique_ptr<pcre2_code, CodeFree> code(CompileWith(pattern, options, context.get(), error, offset));
  if (!code) return CompileError{ErrorMessage(error), offset};
  // Without JIT support (or memory for it) the interpreter matches instead.
  const bool jitted = pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE) == 0;
  uint32_t backReferences = 0;
  pcre2_pattern_info(code.get(), PCRE2_INFO_BACKREFMAX, &backReferences);
  if (backReferences == 0 && engine == Engine::kRe2) {
    if (Re2 re2 = CompileRe2(pattern, caseless, forLines)) {
      return Regex(Code(code.release(), CodeFree{}), nullptr, nullptr, std::move(re2), caseless, jitted);
    }
    engine = Engine::kDfa;
  }
  Code dfa, flat;
  if (backReferences == 0 && engine == Engine::kDfa) {
    const std::string wrapped = std::string(kAnyStart) + PatternForDfa(pattern) + std::string(kAnyEnd);
    // One the wrapping spoils (a group the pattern leaves for it to close) backtracks instead.
    pcre2_code* w = CompileWith(wrapped, options, context.get(), error, offset);
    pcre2_code* f = CompileWith(PatternForDfa(pattern), options, context.get(), error, offset);
    if (w != nullptr && f != nullptr) {
      dfa.reset(w, CodeFree{});
      flat.reset(f, CodeFree{});
    } else {
      pcre2_code_free(w);
      pcre2_code_free(f);
    }
  }
  return Regex(Code(code.release(), CodeFree{}), std::move(dfa), std::move(flat), nullptr, caseless, jitted);
}

int Regex::Backtrack(std::string_view text, size_t from, bool anchored) const {
  const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  // The JIT takes no anchoring at match time: the interpreter settles an anchored match.
  if (jitted_ && !anchored) {
    return pcre2_jit_match(code_.get(), subject, text.size(), from, 0, data_.get(), context_.get());
  }
  return pcre2_match(code_.get(), subject, text.size(), from, anchored ? PCRE2_ANCHORED : 0u, data_.get(),
                     context_.get());
}

int Regex::Dfa(const pcre2_code* code, std::string_view text, size_t from, uint32_t options) const {
  if (workspace_.empty()) workspace_.resize(kWorkspaceFirst);
  for (;;) {
    const int rc = pcre2_dfa_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), from, options,
                                   data_.get(), dfaContext_.get(), workspace_.data(), workspace_.size());
    if (rc != PCRE2_ERROR_DFA_WSSIZE || workspace_.size() >= kWorkspaceMost) return rc;
    workspace_.resize(workspace_.size() * 4);
  }
}

Regex::Outcome Regex::FirstEnd(std::string_view text, size_t from, size_t& end) const {
  if (from > text.size()) return Outcome::kNone;
  if (!dfa_) {
    Span m;
    const Outcome o = Search(text, from, m);
    end = m.end;
    return o;
  }
  const int rc = Dfa(dfa_.get(), text, from, PCRE2_ANCHORED | PCRE2_DFA_SHORTEST);
  if (rc == PCRE2_ERROR_NOMATCH) return Outcome::kNone;
  if (IsDfaRefusal(rc)) {
    Span m;
    const Outcome o = Settle(text, from, m);
    end = m.end;
    return o;
  }
  if (rc < 0) return Outcome::kGaveUp;
  end = pcre2_get_ovector_pointer(data_.get())[1];
  return Outcome::kFound;
}

Regex::Outcome Regex::Re2Search(std::string_view text, size_t from, Span* match) const {
  LOMVIK_INVARIANT(re2_ && from <= text.size());
  re2::StringPiece found;
  // Asked for no place, RE2 stops at the first byte where a match ends.
  if (!re2_->Match(re2::StringPiece(text.data(), text.size()), from, text.size(), RE2::UNANCHORED,
                   match != nullptr ? &found : nullptr, match != nullptr ? 1 : 0)) {
    return Outcome::kNone;
  }
  if (match != nullptr) {
    const auto begin = static_cast<size_t>(found.data() - text.data());
    *match = Span{begin, begin + found.size()};
  }
  return Outcome::kFound;
}

Regex::Outcome Regex::Test(std::string_view text) const {
  if (re2_) return Re2Search(text, 0, nullptr);
  size_t end = 0;
  return FirstEnd(text, 0, end);
}

std::optional<Span> Regex::Find(std::string_view text, size_t from) const {
  Span match;
  if (Search(text, from, match) != Outcome::kFound) return std::nullopt;
  return match;
}

// The backtracking matcher's match, the whole search.
Regex::Outcome Regex::Settle(std::string_view text, size_t from, Span& match) const {
  const int rc = Backtrack(text, from, false);
  if (rc == PCRE2_ERROR_NOMATCH) return Outcome::kNone;
  if (rc < 0) return Outcome::kGaveUp;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data_.get());
  // \K in a look-ahead can set the start past the end: the span is then empty.
  const size_t begin = ovector[0], end = ovector[1];
  match = Span{begin, end < begin ? begin : end};
  return Outcome::kFound;
}

Regex::Outcome Regex::Search(std::string_view text, size_t from, Span& match) const {
  if (from > text.size()) return Outcome::kNone;
  if (re2_) return Re2Search(text, from, &match);
  if (!dfa_) return Settle(text, from, match);
  size_t firstEnd = 0;
  const Outcome any = FirstEnd(text, from, firstEnd);
  if (any != Outcome::kFound) return any;
  // A match ends at firstEnd, so the leftmost start is at or before it: the
  // DFA's own search from start to start stops there.
  const int rc = Dfa(flat_.get(), text, from, 0);
  if (IsDfaRefusal(rc)) return Settle(text, from, match);
  if (rc < 0 && rc != PCRE2_ERROR_NOMATCH) return Outcome::kGaveUp;
  LOMVIK_INVARIANT(rc != PCRE2_ERROR_NOMATCH);
  if (rc == PCRE2_ERROR_NOMATCH) return Outcome::kNone;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data_.get());
  const size_t begin = ovector[0], longest = ovector[1];
  // Perl's match at that start: the first alternative, the greedy or lazy choice.
  if (Backtrack(text, begin, true) >= 0) {
    match = Span{begin, ovector[1]};
  } else {
    match = Span{begin, longest};
  }
  return Outcome::kFound;
}

std::string DescribeError(const CompileError& e) { return e.message + " at offset " + std::to_string(e.offset); }

}  // namespace pattern
