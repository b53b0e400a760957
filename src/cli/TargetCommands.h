#pragma once
// The "target" and "preview" commands of zqcad: the development unit from a pipeline.
#include <string>
#include <vector>

namespace zq::cli {

// The words after "target"; returns the exit status.
int RunTarget(const std::vector<std::string>& rest);
// "preview PROJECT.dpw OUT.png [--frame N]": the project drawn as the unit would show it at
// animation tick N, without any unit.
int RunPreview(const std::vector<std::string>& rest);

}  // namespace zq::cli
