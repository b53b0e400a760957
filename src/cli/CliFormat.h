#pragma once
// One family of files zqcad knows (characters, palettes, screens, OBJs): which extensions it
// reads and writes, and what `info`, `convert` and `render` do with them. Each family lives in
// its own source file and adds itself in RegisterAllFormats.
#include <functional>
#include <string>
#include <vector>

namespace zq::cli {

struct CliOptions {
  std::vector<std::string> args;  // the words after the command, options included
  // The value after `--name`, or `fallback` when the option is absent.
  std::string Option(const std::string& name, const std::string& fallback = std::string()) const;
  bool Flag(const std::string& name) const;
  // Positional arguments (those not starting with "--" and not an option's value).
  std::vector<std::string> Positional(const std::vector<std::string>& valueOptions) const;
};

struct CliFormat {
  const char* family;              // "character", "palette", ...
  std::vector<std::string> reads;  // extensions, with the dot
  std::vector<std::string> writes;
  // Each returns the process exit status; messages go to standard error.
  int (*info)(const std::string& path) = nullptr;
  int (*convert)(const std::string& in, const std::string& out, const CliOptions& opts) = nullptr;
  int (*render)(const std::string& in, const std::string& out, const CliOptions& opts) = nullptr;
};

std::vector<CliFormat>& Formats();

// Runs a document's open of `path`. A refusal that reached the user through no message at all
// is reported here as a file of unknown format naming the file, so that a pipeline always
// learns which file failed and why.
bool OpenReported(const std::string& path, const std::function<bool()>& open);
void RegisterAllFormats();

// Families.
void RegisterCharacterFormats(std::vector<CliFormat>& out);
void RegisterPaletteFormats(std::vector<CliFormat>& out);
void RegisterScreenFormats(std::vector<CliFormat>& out);
void RegisterObjFormats(std::vector<CliFormat>& out);

}  // namespace zq::cli
