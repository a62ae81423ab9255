#pragma once
// `--version` for every executable: prints "PROGRAM VERSION" and exits 0.
#include <string>

#include <CLI/CLI.hpp>

#include "app/build_info.h"

namespace ef::app {

inline void addVersionFlag(CLI::App& cli, const std::string& program) {
    cli.set_version_flag("--version", program + " " + build::kVersion, "Print the version and exit");
}

}  // namespace ef::app
