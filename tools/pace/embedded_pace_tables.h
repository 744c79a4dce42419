// The pace tables of programs.list's intros, paces/<intro>.txt, as the build
// found them (tools/pace/embed_pace_tables.cmake).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pace {

// The table's text; empty for an intro that has none yet.
std::string_view embedded_pace_table(std::string_view program);

// The PCs that the tables name (the rate table's), in their order: those of
// the first intro that has a table; none without a table.
std::vector<std::string> embedded_pc_names();

}  // namespace pace
