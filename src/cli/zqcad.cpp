// zqcad: the editor's file handling for build pipelines.
//   zqcad info FILE               what a file holds
//   zqcad convert IN OUT [opts]   read by IN's extension, write by OUT's
//   zqcad render IN OUT [opts]    draw IN as the editor shows it
//   zqcad target ...              the development unit: list, send, read, frame
//   zqcad preview PROJECT OUT     a project's picture as the unit shows it, without a unit
// Messages go to standard error with the program's fixed texts; failures exit non-zero.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/CliFormat.h"
#include "cli/TargetCommands.h"
#include "common/PathRules.h"
#include "framework/CScriptedPlatform.h"
#include "framework/ReadDocumentFile.h"

using namespace zq;
using namespace zq::cli;

namespace {

int Usage() {
  std::string reads, writes;
  for (const CliFormat& f : Formats()) {
    for (const auto& e : f.reads) reads += " " + e;
    for (const auto& e : f.writes) writes += " " + e;
  }
  std::fprintf(stderr,
               "usage: zqcad info FILE\n"
               "       zqcad convert IN OUT [options]\n"
               "       zqcad render IN OUT [options]\n"
               "       zqcad target list | send PROJECT.dpw | read ADDRESS SIZE OUT | frame OUT.png\n"
               "       zqcad preview PROJECT.dpw OUT.png [--frame N]\n"
               "reads:%s\nwrites:%s\n",
               reads.c_str(), writes.c_str());
  return 2;
}

const CliFormat* ReaderFor(const std::string& path) {
  for (const CliFormat& f : Formats())
    for (const auto& e : f.reads)
      if (ExtensionIs(path, e)) return &f;
  return nullptr;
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

int Run(const std::string& command, const std::vector<std::string>& rest) {
  if (command == "target") return RunTarget(rest);
  if (command == "preview") return RunPreview(rest);
  CliOptions opts{rest};
  auto pos = opts.Positional({"--palette", "--zoom", "--seq", "--colours", "--colors", "--wrap"});
  if (command == "info" && pos.size() == 1) {
    const CliFormat* f = ReaderFor(pos[0]);
    if (!f || !f->info) return Unsupported(pos[0], "reading");
    return f->info(pos[0]);
  }
  if ((command == "convert" || command == "render") && pos.size() == 2) {
    const CliFormat* f = ReaderFor(pos[0]);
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
