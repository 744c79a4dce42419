/*
 * Reads the function symbols of a linked ELF file through read_elf_image() and returns them sorted
 * by start address, each name shortened by readable_function_name() to the form in which functions
 * are looked up and printed.
 */
#include "elf_functions.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "elf_image.h"

namespace clock_model {

std::string readable_function_name(const std::string& mangled) {
    int status = 0;
    // The demangler returns a buffer from malloc, so free has to release it, not delete.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
    // A name that is not a mangled C++ one, such as main, fails to demangle and is kept as it
    // stands.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // A file's own functions are known by their plain name; the marker's
    // parenthesis would otherwise be taken for the parameter list.
    const std::string anonymous = "(anonymous namespace)::";
    // The search resumes where the marker was erased, so further ones go too: "a::(anonymous
    // namespace)::f(int)" becomes "a::f(int)", then "a::f" below.
    for (size_t at = name.find(anonymous); at != std::string::npos; at = name.find(anonymous, at)) {
        name.erase(at, anonymous.size());
    }
    if (const size_t parameters = name.find('('); parameters != std::string::npos) name.resize(parameters);
    return name;
}

std::optional<std::vector<FunctionSymbol>> read_function_symbols(const std::filesystem::path& path,
                                                                 std::string& error) {
    const std::optional<ElfImage> image = read_elf_image(path, error);
    if (!image) return std::nullopt;
    // An image without functions counts as a failure, so a returned list has at least one entry.
    if (image->functions.empty()) {
        error = path.string() + ": no function symbols";
        return std::nullopt;
    }
    std::vector<FunctionSymbol> functions;
    for (const ElfFunction& function : image->functions) {
        functions.push_back({readable_function_name(function.name), function.start, function.size});
    }
    std::sort(functions.begin(), functions.end(),
              [](const FunctionSymbol& a, const FunctionSymbol& b) { return a.start < b.start; });
    return functions;
}

}  // namespace clock_model
