// The key decoder fed the same bytes in pieces of random sizes and one byte
// at a time: the same keys in the same order, and the same break requests.
// The first byte picks the encoding and the pieces; the rest are the bytes.
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "console/key_decoder.h"

namespace {

struct Decoded {
  std::string keys;
  bool breakSeen = false;
};

void Take(console::KeyDecoder& d, Decoded& out) {
  while (d.HasKey()) out.keys += static_cast<char>(d.PopKey());
  out.breakSeen = d.TakeBreak() || out.breakSeen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool utf8 = (data[0] & 1) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  console::KeyDecoder whole(utf8), single(utf8);
  Decoded inPieces, oneByOne;
  std::minstd_rand pieces(data[0]);
  for (size_t at = 0; at < bytes.size();) {
    const size_t n = std::min<size_t>(1 + pieces() % 24, bytes.size() - at);
    whole.Feed(bytes.substr(at, n), 0);
    // Keys are taken between reads, as the terminal back end takes them.
    if (pieces() % 2 == 0) Take(whole, inPieces);
    at += n;
  }
  for (const char c : bytes) {
    single.Feed(std::string_view(&c, 1), 0);
    Take(single, oneByOne);
  }
  // Whatever is left unfinished is settled the same way in both.
  whole.Expire(1000);
  single.Expire(1000);
  Take(whole, inPieces);
  Take(single, oneByOne);
  if (inPieces.keys != oneByOne.keys || inPieces.breakSeen != oneByOne.breakSeen) std::abort();
  return 0;
}
