// The users' aliases, data/user/name.dat: one 27-byte record a user, user 1
// first: the alias in 25 bytes padded with ETX (3), then CR LF
// (userdat.c, putusername and putrec). A record of ETX only is a deleted
// user's (userdat.c, username: "DELETED USER"). The file is read a record at
// a time, so a board of many thousand users costs a read a name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/text_reader.h"

namespace store {

class PathResolver;

inline constexpr size_t kAliasLength = 25;                   // LEN_ALIAS
inline constexpr size_t kNameRecordSize = kAliasLength + 2;  // the alias, CR LF
inline constexpr char kAliasPad = '\x03';                    // ETX

enum class NameFound : uint8_t {
  kNamed,     // the alias
  kDeleted,   // an all-ETX record
  kPastEnd,   // no record of that number in the file
  kNoNumber,  // user number 0: no user
  kNoFile,    // name.dat could not be read
};

struct UserName {
  NameFound found = NameFound::kNoFile;
  std::string alias;  // CP437, as the file holds it; only with kNamed
};

// The alias in one record's bytes (at least its first 25).
UserName AliasInRecord(std::string_view record);

class NameDat {
 public:
  // Opens name.dat (found as `paths` finds it); false, with the reason in
  // Error(), when it cannot be read.
  bool Open(std::string_view path, PathResolver& paths);
  int Error() const { return in_.IsOpen() ? 0 : error_; }
  // How many whole records the file held when it was opened.
  uint32_t Records() const;
  UserName Lookup(uint32_t number) const;

 private:
  TextReader in_{1};
  int error_ = 0;
};

}  // namespace store
