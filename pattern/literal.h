// A literal text found as the text filter finds it: the letters a to z in
// either case, every other byte of CP437 as it is.
#pragma once

#include <string>
#include <string_view>

#include "pattern/finder.h"

namespace pattern {

class Literal final : public Finder {
 public:
  explicit Literal(std::string_view text);
  std::optional<Span> Find(std::string_view text, size_t from) const override;

 private:
  std::string upper_;
};

}  // namespace pattern
