// CLI11, included through here by the executables. Its string splitting trips -Wnull-dereference on
// lines of its own once inlined into a program; the flag stays on for everything outside CLI11.
#pragma once
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <CLI/CLI.hpp>
#pragma GCC diagnostic pop
