// Which disassembled instructions a 386 (without a 387) cannot execute.
#pragma once

#include <optional>
#include <string>

// `instruction` is one instruction as objdump prints it in AT&T syntax
// without raw bytes ("rep stos %eax,%es:(%di)"). Gives why a 386 lacks it,
// or nothing when a 386 runs it.
std::optional<std::string> beyond_386(const std::string& instruction);
