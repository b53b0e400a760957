#pragma once
// The "target" commands of zqcad: the development unit from a pipeline.
#include <string>
#include <vector>

namespace zq::cli {

// The words after "target"; returns the exit status.
int RunTarget(const std::vector<std::string>& rest);

}  // namespace zq::cli
