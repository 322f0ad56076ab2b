// Smart case: a pattern is matched without regard to case unless it holds a
// literal upper-case letter. The letters that only spell an escape (\S, \W,
// \D, \x4A, \p{Lu}, \cM), a group's or a back reference's name and a
// verb (*MARK:X) are not literal; those inside \Q ... \E are.
#pragma once

#include <string_view>

namespace pattern {

bool HoldsLiteralUpper(std::string_view pattern);

}  // namespace pattern
