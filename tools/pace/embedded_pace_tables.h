// The pace tables of programs.list's intros, paces/<intro>.txt, as the build
// found them (tools/pace/embed_pace_tables.cmake).
#pragma once

#include <string_view>

namespace pace {

// The table's text; empty for an intro that has none yet.
std::string_view embedded_pace_table(std::string_view program);

}  // namespace pace
