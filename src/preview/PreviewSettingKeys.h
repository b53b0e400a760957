#pragma once
// The preview settings as two-letter keys with their values, the form a working set's
// environment keeps them in ("C0" with "path/block", "Bm" with the mode, ...). A project file
// may carry the same keys as its key rows, which is how the command line describes a preview.
#include <string>
#include <vector>

#include "preview/PreviewSettings.h"

namespace zq {

struct PreviewKeyLine {
  std::string key;  // two letters: "Wd", "C0" ... "Wn"
  std::string value;
};

// Every key in the order the environment writes them, with the values of `s`.
std::vector<PreviewKeyLine> PreviewKeyLines(const PreviewSettings& s);

// Takes one key's value into `s`; false for a key that is not a preview key. A path runs up to
// the last "/" that is followed only by numbers, so folder separators stay in the path; missing
// numbers leave their fields as they were.
bool ApplyPreviewKey(PreviewSettings& s, const std::string& key, const std::string& value);

}  // namespace zq
