#define PCRE2_CODE_UNIT_WIDTH 8
#include "pattern/regex.h"

#include <pcre2.h>

#include <array>
#include <new>

#include "pattern/smart_case.h"

namespace pattern {
namespace {

// PCRE2's messages are short; a longer one is cut at this size.
constexpr size_t kMessageRoom = 256;

std::string ErrorMessage(int code) {
  std::array<PCRE2_UCHAR, kMessageRoom> buffer{};
  const int n = pcre2_get_error_message(code, buffer.data(), buffer.size());
  if (n < 0 && n != PCRE2_ERROR_NOMEMORY) return "unknown error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer.data()));
}

}  // namespace

void Regex::CodeFree::operator()(pcre2_real_code_8* code) const { pcre2_code_free(code); }
void Regex::DataFree::operator()(pcre2_real_match_data_8* data) const { pcre2_match_data_free(data); }

std::unique_ptr<pcre2_real_match_data_8, Regex::DataFree> Regex::DataFor(const pcre2_real_code_8* code) {
  std::unique_ptr<pcre2_real_match_data_8, DataFree> data(pcre2_match_data_create_from_pattern(code, nullptr));
  if (!data) throw std::bad_alloc();
  return data;
}

Regex::Regex(std::shared_ptr<const pcre2_real_code_8> code, bool caseless, bool jitted)
    : code_(std::move(code)), data_(DataFor(code_.get())), caseless_(caseless), jitted_(jitted) {}

Regex::Regex(const Regex& other)
    : code_(other.code_), data_(DataFor(code_.get())), caseless_(other.caseless_), jitted_(other.jitted_) {}

Regex& Regex::operator=(const Regex& other) {
  if (this != &other) {
    data_ = DataFor(other.code_.get());
    code_ = other.code_;
    caseless_ = other.caseless_;
    jitted_ = other.jitted_;
  }
  return *this;
}

std::variant<Regex, CompileError> Regex::Compile(std::string_view pattern) {
  return Build(pattern, !HoldsLiteralUpper(pattern), false);
}

std::variant<Regex, CompileError> Regex::CompileForLines(std::string_view pattern, bool caseless) {
  return Build(pattern, caseless, true);
}

std::variant<Regex, CompileError> Regex::Build(std::string_view pattern, bool caseless, bool forLines) {
  std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
      pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
  if (!context) throw std::bad_alloc();
  // A line ends at a line feed whatever the library was built to take.
  if (forLines) pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
  const uint32_t options = (caseless ? PCRE2_CASELESS : 0u) | (forLines ? PCRE2_MULTILINE : 0u);
  int error = 0;
  PCRE2_SIZE offset = 0;
  std::unique_ptr<pcre2_code, CodeFree> code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                                           options, &error, &offset, context.get()));
  if (!code) return CompileError{ErrorMessage(error), offset};
  // Without JIT support (or memory for it) the interpreter matches instead.
  const bool jitted = pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE) == 0;
  return Regex(std::shared_ptr<const pcre2_code>(code.release(), CodeFree{}), caseless, jitted);
}

std::optional<Span> Regex::Find(std::string_view text, size_t from) const {
  Span match;
  if (Search(text, from, match) != Outcome::kFound) return std::nullopt;
  return match;
}

Regex::Outcome Regex::Search(std::string_view text, size_t from, Span& match) const {
  if (from > text.size()) return Outcome::kNone;
  const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  const int rc = jitted_ ? pcre2_jit_match(code_.get(), subject, text.size(), from, 0, data_.get(), nullptr)
                         : pcre2_match(code_.get(), subject, text.size(), from, 0, data_.get(), nullptr);
  if (rc == PCRE2_ERROR_NOMATCH) return Outcome::kNone;
  if (rc < 0) return Outcome::kGaveUp;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data_.get());
  // \K in a look-ahead can set the start past the end: the span is then empty.
  const size_t begin = ovector[0], end = ovector[1];
  match = Span{begin, end < begin ? begin : end};
  return Outcome::kFound;
}

std::string DescribeError(const CompileError& e) { return e.message + " at offset " + std::to_string(e.offset); }

}  // namespace pattern
