// PLACEHOLDER until the logon-list loader lands.
#include "store/lol_loader.h"

namespace store {

void Lol(Document&, console::Console&, std::string&) {}

}  // namespace store
