#include <variant>

#include "embedded_pace_tables.h"
#include "pace_table.h"
#include "programs_list.h"

namespace pace {

std::vector<std::string> embedded_pc_names() {
    for (const ListedProgram& program : listed_programs) {
        const auto table = parse_pace_table(embedded_pace_table(program.name));
        if (const auto* parsed = std::get_if<PaceTable>(&table)) {
            std::vector<std::string> names;
            for (const PcRetraces& pc : parsed->pcs) names.push_back(pc.pc);
            return names;
        }
    }
    return {};
}

}  // namespace pace
