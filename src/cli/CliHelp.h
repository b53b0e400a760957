#pragma once
// zqcad's help: every command with every option it takes.
#include <string>

namespace zq::cli {

// The overview, or one command's page ("info", "convert", "render", "target", "preview"), on
// standard output; 0, or 2 with the overview on standard error for an unknown command.
int PrintHelp(const std::string& command);
// True when the words ask for help ("--help" or "-h").
bool AsksForHelp(const std::string& word);

}  // namespace zq::cli
