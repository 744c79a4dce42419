# The one place that names the compilers: every build of the project (the
# host programs and tools, the DOS executables, the web modules) is made by
# clang, with Ninja. Sourced (bash), not run.

intro_c_compiler=clang
intro_cxx_compiler=clang++

# configure_build SOURCE BUILD [CMAKE OPTIONS...]: configures the project in
# SOURCE into the build folder BUILD with the project's compilers.
configure_build() {
  local source=$1 build=$2
  shift 2
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_C_COMPILER="$intro_c_compiler" \
    -DCMAKE_CXX_COMPILER="$intro_cxx_compiler" "$@"
}
