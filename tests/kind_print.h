// A document kind in a test's messages: the DOS program's letter for it.
#pragma once

#include <ostream>

#include "store/doc_kind.h"

namespace store {

inline std::ostream& operator<<(std::ostream& os, Kind kind) { return os << static_cast<char>(kind); }

}  // namespace store
