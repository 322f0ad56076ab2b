// The BBS's name as its configuration gives it. Synchronet 3.19 and later
// keep the system's settings in ctrl/main.ini, the name as the key "name"
// before the first section (scfgsave.c writes it with iniSetString(&ini,
// ROOT_SECTION, "name", cfg->sys_name)); older versions in the binary
// ctrl/main.cnf, whose first field is the name (scfglib1.c, read_main_cfg:
// get_str(cfg->sys_name), 41 bytes ended by a zero).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace report {

inline constexpr std::string_view kDefaultBbsName = "Synchronet BBS";

// The name in main.ini's text (the key "name" before any section, in any
// case; blanks around the value trimmed); nothing when there is none.
std::optional<std::string> NameInMainIni(std::string_view text);
// The name in main.cnf's bytes; nothing when the first field is empty or not text.
std::optional<std::string> NameInMainCnf(std::string_view bytes);

// The name from ctrlDir's main.ini, else its main.cnf (found case-blind),
// else "Synchronet BBS"; CP437 bytes as the BBS writes them.
std::string BbsName(std::string_view ctrlDir);

}  // namespace report
