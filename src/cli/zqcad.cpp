// zqcad: the editor's file handling for build pipelines.
//   zqcad info FILE               what a file holds
//   zqcad convert IN OUT [opts]   read by IN's extension, write by OUT's
//   zqcad render IN OUT [opts]    draw IN as the editor shows it
//   zqcad target ...              the development unit: list, send, read, frame
//   zqcad preview PROJECT OUT     a project's picture as the unit shows it, without a unit
//   zqcad [COMMAND] --help        the options (CliHelp)
// Messages go to standard error with the program's fixed texts; failures exit non-zero.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CliFormat.h"
#include "cli/CliHelp.h"
#include "cli/TargetCommands.h"
#include "common/PathRules.h"
#include "framework/CScriptedPlatform.h"
#include "framework/ReadDocumentFile.h"

using namespace zq;
using namespace zq::cli;

namespace {

int Usage() {
  // Each extension once, though two families may read or write it.
  std::vector<std::string> readList, writeList;
  for (const CliFormat& f : Formats()) {
    for (const auto& e : f.reads)
      if (std::find(readList.begin(), readList.end(), e) == readList.end()) readList.push_back(e);
    for (const auto& e : f.writes)
      if (std::find(writeList.begin(), writeList.end(), e) == writeList.end()) writeList.push_back(e);
  }
  std::string reads, writes;
  for (const auto& e : readList) reads += " " + e;
  for (const auto& e : writeList) writes += " " + e;
  std::fprintf(stderr,
               "usage: zqcad info FILE\n"
               "       zqcad convert IN OUT [options]\n"
               "       zqcad render IN OUT [options]\n"
               "       zqcad target list | send PROJECT.dpw | read ADDRESS SIZE OUT | frame OUT.png\n"
               "       zqcad preview PROJECT.dpw OUT.png [--frame N]\n"
               "       zqcad [COMMAND] --help\n"
               "reads:%s\nwrites:%s\n",
               reads.c_str(), writes.c_str());
  return 2;
}

// The family for reading `in`: the first that reads it and writes `out`, else the first that
// reads it (a ".png" is a picture of characters, or a palette's swatch when going to ".acl").
const CliFormat* ReaderFor(const std::string& in, const std::string& out = std::string()) {
  const CliFormat* first = nullptr;
  for (const CliFormat& f : Formats())
    for (const auto& e : f.reads) {
      if (!ExtensionIs(in, e)) continue;
      if (!first) first = &f;
      for (const auto& w : f.writes)
        if (!out.empty() && ExtensionIs(out, w)) return &f;
    }
  return first;
}

bool Writes(const CliFormat& f, const std::string& path) {
  for (const auto& e : f.writes)
    if (ExtensionIs(path, e)) return true;
  return false;
}

int Unsupported(const std::string& path, const char* what) {
  std::string ext = PathExtension(path);
  std::fprintf(stderr, "%s: %s %s files is not supported.\n", path.c_str(), what,
               ext.empty() ? "extensionless" : ext.c_str());
  return 2;
}

// Options each command takes, those followed by a value first.
struct CommandOptions {
  std::vector<std::string> withValue;
  std::vector<std::string> flags;
};

const CommandOptions& OptionsOf(const std::string& command) {
  static const CommandOptions convert{{"--palette", "--palette-out", "--zoom"},
                                      {"--colours", "--colors", "--wrap", "--full", "--rgb"}};
  static const CommandOptions render{{"--palette", "--zoom", "--seq"},
                                     {"--colours", "--colors", "--wrap", "--full", "--rgb", "--grid"}};
  static const CommandOptions none;
  return command == "convert" ? convert : command == "render" ? render : none;
}

// An option the command does not know is refused, so that a misspelt one is not silently
// ignored by a pipeline.
bool KnownOptions(const std::string& command, const CliOptions& opts) {
  const CommandOptions& known = OptionsOf(command);
  for (size_t i = 0; i < opts.args.size(); ++i) {
    const std::string& a = opts.args[i];
    if (a.rfind("--", 0) != 0) continue;
    bool ok = false;
    for (const auto& v : known.withValue)
      if (a == v) {
        ok = true;
        ++i;
      }
    for (const auto& f : known.flags) ok |= a == f;
    ok |= command == "convert" && a.rfind("--link=", 0) == 0;
    if (!ok) {
      std::fprintf(stderr, "zqcad %s: there is no option %s (zqcad %s --help lists them).\n", command.c_str(),
                   a.c_str(), command.c_str());
      return false;
    }
  }
  return true;
}

int Run(const std::string& command, const std::vector<std::string>& rest) {
  if (AsksForHelp(command) || command == "help") return PrintHelp(rest.empty() ? std::string() : rest[0]);
  for (const auto& word : rest)
    if (AsksForHelp(word)) return PrintHelp(command);
  if (command == "target") return RunTarget(rest);
  if (command == "preview") return RunPreview(rest);
  CliOptions opts{rest};
  auto pos = opts.Positional(OptionsOf(command).withValue);
  if (command == "info" && pos.size() == 1) {
    if (!KnownOptions(command, opts)) return 2;
    const CliFormat* f = ReaderFor(pos[0]);
    if (!f || !f->info) return Unsupported(pos[0], "reading");
    return f->info(pos[0]);
  }
  if ((command == "convert" || command == "render") && pos.size() == 2) {
    if (!KnownOptions(command, opts)) return 2;
    const CliFormat* f = ReaderFor(pos[0], command == "convert" ? pos[1] : std::string());
    if (!f) return Unsupported(pos[0], "reading");
    if (command == "render") {
      if (!f->render) return Unsupported(pos[0], "rendering");
      return f->render(pos[0], pos[1], opts);
    }
    if (!f->convert || !Writes(*f, pos[1])) return Unsupported(pos[1], "writing");
    return f->convert(pos[0], pos[1], opts);
  }
  return Usage();
}

}  // namespace

namespace zq::cli {

std::string CliOptions::Option(const std::string& name, const std::string& fallback) const {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == name) return args[i + 1];
  return fallback;
}

bool CliOptions::Flag(const std::string& name) const {
  for (const auto& a : args)
    if (a == name) return true;
  return false;
}

std::vector<std::string> CliOptions::Positional(const std::vector<std::string>& valueOptions) const {
  std::vector<std::string> out;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool takesValue = false;
    for (const auto& v : valueOptions) takesValue |= a == v;
    if (takesValue) {
      ++i;
      continue;
    }
    if (a.rfind("--", 0) == 0) continue;
    out.push_back(a);
  }
  return out;
}

bool OpenReported(const std::string& path, const std::function<bool()>& open) {
  auto* scripted = dynamic_cast<CScriptedPlatform*>(&Platform());
  const size_t before = scripted ? scripted->Messages().size() : 0;
  if (open()) return true;
  if (scripted && scripted->Messages().size() == before) ReportUnknownFormat(path);
  return false;
}

std::vector<CliFormat>& Formats() {
  static std::vector<CliFormat> formats;
  return formats;
}

void RegisterAllFormats() {
  RegisterCharacterFormats(Formats());
  RegisterPaletteFormats(Formats());
  RegisterScreenFormats(Formats());
  RegisterObjFormats(Formats());
}

}  // namespace zq::cli

int main(int argc, char** argv) {
  CScriptedPlatform platform;
  platform.SetEchoToStderr(true);
  SetPlatform(&platform);
  RegisterAllFormats();
  int rc = argc < 2 ? Usage() : Run(argv[1], std::vector<std::string>(argv + 2, argv + argc));
  SetPlatform(nullptr);
  return rc;
}
