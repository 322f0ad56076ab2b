#include "store/small_file.h"

#include <algorithm>
#include <cerrno>

#include "store/text_file.h"
#include "store/text_reader.h"

namespace store {

SmallFile ReadSmallFile(std::string_view path, PathResolver& paths, uint64_t most) {
  SmallFile file;
  TextReader in(1);  // nothing is read through its buffer
  if (!in.Open(path, paths)) {
    file.error = in.Error();
    return file;
  }
  file.length = in.Length();
  file.bytes.assign(static_cast<size_t>(std::min(file.length, most)), '\0');
  if (!in.ReadAt(0, file.bytes)) file.error = EIO;  // cut while it was read
  return file;
}

}  // namespace store
