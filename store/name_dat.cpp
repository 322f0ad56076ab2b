/*
 * Finds a user's alias by number, reading just that user's fixed-size record at its computed
 * offset. Open comes first: until it succeeds, Lookup answers a nonzero number with kNoFile.
 */
#include "store/name_dat.h"

#include "store/text_file.h"

namespace store {

UserName AliasInRecord(std::string_view record) {
  const std::string_view field = record.substr(0, kAliasLength);
  // An alias that fills all 25 bytes has no pad; find then gives npos and substr keeps the whole
  // field.
  const std::string_view alias = field.substr(0, field.find(kAliasPad));
  if (alias.empty()) return {NameFound::kDeleted, {}};
  return {NameFound::kNamed, std::string(alias)};
}

bool NameDat::Open(std::string_view path, PathResolver& paths) {
  const bool opened = in_.Open(path, paths);
  error_ = in_.Error();
  return opened;
}

uint32_t NameDat::Records() const {
  if (!in_.IsOpen()) return 0;
  return static_cast<uint32_t>(in_.Length() / kNameRecordSize);
}

UserName NameDat::Lookup(uint32_t number) const {
  if (number == 0) return {NameFound::kNoNumber, {}};
  if (!in_.IsOpen()) return {NameFound::kNoFile, {}};
  if (number > Records()) return {NameFound::kPastEnd, {}};
  char record[kAliasLength];
  // User 3 is read at 2 * 27 = 54.
  if (!in_.ReadAt(uint64_t{number - 1} * kNameRecordSize, record)) return {NameFound::kPastEnd, {}};
  return AliasInRecord(std::string_view(record, kAliasLength));
}

}  // namespace store
