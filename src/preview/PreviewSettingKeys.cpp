/*
 * Converts PreviewSettings to and from two-letter keys whose values are paths and comma-separated
 * numbers. PreviewKeyLines writes every key with its value. ApplyPreviewKey reads one key back,
 * using Numbers to parse and Take or TakeFlags to fill fields in order. SplitPathNumbers separates
 * a source path from the numbers after its last slash. Only the fields these keys name are
 * carried; the tool state and display options are not.
 */
#include "preview/PreviewSettingKeys.h"

#include <cctype>
#include <cstdlib>
#include <initializer_list>

#include "common/TextFormat.h"

namespace zq {
namespace {

std::string Join(std::initializer_list<int> values) {
  std::string out;
  // Commas go only between items: {3,1} gives "3,1" and an empty list gives "".
  for (int v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
  return out;
}

std::string JoinFlags(const SixFlags& f) { return Join({f[0], f[1], f[2], f[3], f[4], f[5]}); }

// The numbers of "a,b,c", in order, as far as they read.
std::vector<int> Numbers(const std::string& text) {
  std::vector<int> out;
  const char* p = text.c_str();
  while (*p) {
    while (*p == ' ' || *p == '\t') ++p;
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    // Parsing stops at the first item that is not a number or at a missing comma. For example "4,
    // 5 x,6" yields {4, 5}, because the "x" after 5 is not a comma.
    if (end == p) break;
    out.push_back(int(v));
    p = end;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != ',') break;
    ++p;
  }
  return out;
}

// Fills the fields in order; fields without a number keep their value.
void Take(const std::vector<int>& numbers, std::initializer_list<int*> fields) {
  size_t i = 0;
  for (int* f : fields) {
    // Numbers beyond the last field are ignored. A short list leaves the remaining fields as they
    // were, so "Ce" with "7" changes only blendA.
    if (i >= numbers.size()) return;
    *f = numbers[i++];
  }
}

// Six flags from numbers[from] on.
void TakeFlags(const std::vector<int>& numbers, SixFlags& flags, size_t from = 0) {
  // The from offset lets one twelve-number list feed two flag sets (W0 reads its second six from
  // 6). A short list leaves the remaining flags unchanged.
  for (size_t i = 0; i < flags.size() && from + i < numbers.size(); ++i) flags[i] = numbers[from + i];
}

bool IsNumberList(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != ',' && c != '-' && c != ' ') return false;
  return true;
}

// "path/numbers": the path and the numbers after its last "/".
void SplitPathNumbers(const std::string& value, std::string& path, std::vector<int>& numbers) {
  const size_t slash = value.rfind('/');
  // For example "chr/set.acg/2" splits into "chr/set.acg" and {2}. "dir/3a" has a tail that is not
  // a number list, so the whole value is the path and no numbers are taken.
  if (slash != std::string::npos && IsNumberList(value.substr(slash + 1))) {
    path = value.substr(0, slash);
    numbers = Numbers(value.substr(slash + 1));
  } else {
    path = value;
    numbers.clear();
  }
}

}  // namespace

std::vector<PreviewKeyLine> PreviewKeyLines(const PreviewSettings& s) {
  std::vector<PreviewKeyLine> out;
  out.push_back({"Wd", s.workingDirectory});
  for (int n = 0; n < 4; ++n)
    out.push_back(
        {Format("C%d", n), s.characterSources[size_t(n)] + "/" + std::to_string(s.characterBlocks[size_t(n)])});
  out.push_back({"C4", s.characterSources[4]});
  for (int n = 0; n < 4; ++n)
    out.push_back({Format("S%d", n),
                   s.screenSources[size_t(n)] + "/" + Join({s.screenBlocks[size_t(n)], s.bgEnabled[size_t(n)]})});
  for (int n = 0; n < 4; ++n)
    out.push_back(
        {Format("O%d", n), s.objSources[size_t(n)] + "/" + Join({s.objNumbers[size_t(n)], s.objEnabled[size_t(n)]})});
  out.push_back({"Cb", s.bgPalette});
  out.push_back({"Co", s.objPalette});
  out.push_back({"Bm", std::to_string(s.bgMode)});
  out.push_back({"Pr", Join({s.bgPriority[0], s.bgPriority[1], s.bgPriority[2], s.bgPriority[3]})});
  // Ms writes height before width for both BG and OBJ mosaic. ApplyPreviewKey reads them back in
  // the same order, so the pair stays matched.
  out.push_back({"Ms", Join({s.bgMosaic[0], s.bgMosaic[1], s.bgMosaic[2], s.bgMosaic[3], s.mosaicBgHeight,
                             s.mosaicBgWidth, s.mosaicObjHeight, s.mosaicObjWidth})});
  out.push_back({"Ow", JoinFlags(s.objWindowContents)});
  out.push_back({"P1", JoinFlags(s.firstTarget)});
  out.push_back({"P2", JoinFlags(s.secondTarget)});
  // W0 holds twelve flags: the six for inside window 0 followed by the six for outside.
  out.push_back({"W0", JoinFlags(s.window0Inside) + "," + JoinFlags(s.windowOutside)});
  out.push_back({"W1", JoinFlags(s.window1Inside)});
  out.push_back({"Cw", Join({s.objWindowOn, s.window0On, s.window1On})});
  out.push_back({"Ce", Join({s.blendA, s.blendB, s.brightnessY, s.blendEffect})});
  out.push_back({"Wn", Join({s.window0[0], s.window0[1], s.window0[2], s.window0[3], s.window1[0], s.window1[1],
                             s.window1[2], s.window1[3]})});
  return out;
}

bool ApplyPreviewKey(PreviewSettings& s, const std::string& key, const std::string& value) {
  if (key.size() != 2) return false;
  const char k = key[0], d = key[1];
  // For a second letter that is not a digit, n falls outside 0-3; for example "Cb" gives 50. Such
  // keys skip the numbered branches and reach the named keys, and "C4" (n = 4) likewise reaches
  // its own branch.
  const int n = d - '0';
  std::string path;
  std::vector<int> numbers;
  if (key == "Wd") {
    s.workingDirectory = value;
  } else if (k == 'C' && n >= 0 && n <= 3) {
    SplitPathNumbers(value, path, numbers);
    // The path is replaced even when no numbers follow it; in that case the block number keeps its
    // old value.
    s.characterSources[size_t(n)] = path;
    Take(numbers, {&s.characterBlocks[size_t(n)]});
  } else if (key == "C4") {
    s.characterSources[4] = value;
  } else if (k == 'S' && n >= 0 && n <= 3) {
    SplitPathNumbers(value, path, numbers);
    s.screenSources[size_t(n)] = path;
    Take(numbers, {&s.screenBlocks[size_t(n)], &s.bgEnabled[size_t(n)]});
  } else if (k == 'O' && n >= 0 && n <= 3) {
    SplitPathNumbers(value, path, numbers);
    s.objSources[size_t(n)] = path;
    Take(numbers, {&s.objNumbers[size_t(n)], &s.objEnabled[size_t(n)]});
  } else if (key == "Cb") {
    s.bgPalette = value;
  } else if (key == "Co") {
    s.objPalette = value;
  } else if (key == "Bm") {
    Take(Numbers(value), {&s.bgMode});
  } else if (key == "Pr") {
    Take(Numbers(value), {&s.bgPriority[0], &s.bgPriority[1], &s.bgPriority[2], &s.bgPriority[3]});
  } else if (key == "Ms") {
    Take(Numbers(value), {&s.bgMosaic[0], &s.bgMosaic[1], &s.bgMosaic[2], &s.bgMosaic[3], &s.mosaicBgHeight,
                          &s.mosaicBgWidth, &s.mosaicObjHeight, &s.mosaicObjWidth});
  } else if (key == "Ow") {
    TakeFlags(Numbers(value), s.objWindowContents);
  } else if (key == "P1") {
    TakeFlags(Numbers(value), s.firstTarget);
  } else if (key == "P2") {
    TakeFlags(Numbers(value), s.secondTarget);
  } else if (key == "W0") {
    // One parse feeds both flag sets, the second starting at index 6.
    numbers = Numbers(value);
    TakeFlags(numbers, s.window0Inside);
    TakeFlags(numbers, s.windowOutside, 6);
  } else if (key == "W1") {
    TakeFlags(Numbers(value), s.window1Inside);
  } else if (key == "Cw") {
    Take(Numbers(value), {&s.objWindowOn, &s.window0On, &s.window1On});
  } else if (key == "Ce") {
    Take(Numbers(value), {&s.blendA, &s.blendB, &s.brightnessY, &s.blendEffect});
  } else if (key == "Wn") {
    Take(Numbers(value), {&s.window0[0], &s.window0[1], &s.window0[2], &s.window0[3], &s.window1[0], &s.window1[1],
                          &s.window1[2], &s.window1[3]});
  } else {
    // An unknown key changes nothing in the settings.
    return false;
  }
  return true;
}

}  // namespace zq
