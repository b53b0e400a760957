// zqcad target: the development unit from a pipeline.
//   target list                               the units that answer, as the editor lists them
//   target send PROJECT.dpw [--device A-B] [--no-start]
//                                             the project's characters, screens, OBJs and palettes
//   target read ADDRESS SIZE OUT [--device A-B]  a range of the unit's memory into a file
//   target frame OUT.png [--device A-B]          the picture the unit shows
//   preview PROJECT.dpw OUT.png [--frame N]      the project's picture, drawn without a unit
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "cli/CliFormat.h"
#include "cli/CliPreview.h"
#include "cli/InProcessUnit.h"
#include "cli/TargetCommands.h"
#include "common/AtomicFile.h"
#include "common/PngFile.h"
#include "common/TargetMap.h"
#include "common/TextFormat.h"
#include "console/ConsoleFrame.h"
#include "preview/CTargetTransfer.h"
#include "target/lib/UnitFrameClient.h"

namespace zq::cli {
namespace {

constexpr uint32_t kLargestRead = 64u << 20;

int TargetUsage() {
  std::fprintf(stderr,
               "usage: zqcad target list\n"
               "       zqcad target send PROJECT.dpw [--device A-B] [--no-start]\n"
               "       zqcad target read ADDRESS SIZE OUT [--device A-B]\n"
               "       zqcad target frame OUT.png [--device A-B]\n");
  return 2;
}

bool ParseNumber(const std::string& text, uint32_t& out) {
  if (text.empty() || text[0] == '-') return false;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  if (*end != '\0' || v > 0xFFFFFFFFull) return false;
  out = uint32_t(v);
  return true;
}

// "--device A-B"; none given: the editor's choice (one unit, or the default one).
bool ParseDevice(const CliOptions& opts, std::optional<TargetDeviceId>& out) {
  const std::string text = opts.Option("--device");
  if (text.empty()) return !opts.Flag("--device");
  int first = 0, second = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d-%d%c", &first, &second, &tail) != 2) {
    std::fprintf(stderr, "zqcad: \"%s\" is not a device; write it as the list shows it, e.g. 1-0.\n", text.c_str());
    return false;
  }
  out = TargetDeviceId{first, second};
  return true;
}

bool ConnectOrSay(CTargetTransfer& transfer, const std::optional<TargetDeviceId>& device) {
  if (transfer.Connect(device)) return true;
  std::fprintf(stderr, "zqcad: no development unit answered%s.\n",
               device ? Format(" as %d-%d", device->first, device->second).c_str() : "");
  return false;
}

// Sources for the commands that only talk to the unit.
class NoSources : public ITransferSources {
public:
  CCadDoc* FindCharacterSource(const std::string&) override { return nullptr; }
  CScrDoc* FindScreenSource(const std::string&) override { return nullptr; }
  CObjDoc* FindObjSource(const std::string&) override { return nullptr; }
  const PaletteSet* FindPreviewPalette(const std::string&) override { return nullptr; }
};

int List() {
  CTargetLink link;
  if (!link.Loaded()) {
    std::fprintf(stderr, "zqcad: %s cannot be loaded.\n", CTargetLink::kLibraryName);
    return 1;
  }
  TargetDeviceId id;
  const ZTRHandle search = link.FindFirst(id);
  if (!search) {
    std::fprintf(stderr, "zqcad: no development unit answered.\n");
    return 1;
  }
  size_t count = 0;
  do std::printf("%d-%d: CORVLN  ZQ-ZTR-EMULATOR\n", id.first, id.second);
  while (++count < CTargetTransfer::kDeviceCapacity && link.FindNext(search, id));
  link.FindClose(search);
  return 0;
}

// The transfer of a loaded project, with the application's paths taken from it.
void PrepareTransfer(CTargetTransfer& transfer, const CliPreview& preview) {
  transfer.SetProgramFolder(CTargetLink::RunningProgramFolder());
  transfer.SetSettings(&preview.Settings());
  for (int slot = 0; slot < kSlotCount; ++slot) transfer.SetSourcePath(slot, preview.Settings().Source(slot));
  transfer.SetPalettePath(0, preview.Settings().bgPalette);
  transfer.SetPalettePath(1, preview.Settings().objPalette);
}

bool WritePicture(const std::string& path, const uint32_t* pixels) {
  std::string error;
  if (WritePngFile(path, console::kDisplayWidth, console::kDisplayHeight, pixels, console::kDisplayWidth, &error))
    return true;
  std::fprintf(stderr, "%s: cannot be written.\n%s\n", path.c_str(), error.c_str());
  return false;
}

int Send(const std::string& project, const CliOptions& opts) {
  std::optional<TargetDeviceId> device;
  if (!ParseDevice(opts, device)) return 2;
  CliPreview preview;
  if (!preview.Load(project)) return 1;
  CTargetTransfer transfer(preview);
  PrepareTransfer(transfer, preview);
  if (!ConnectOrSay(transfer, device)) return 1;
  // A unit that already runs the companion program (the editor started it) takes the data as
  // it is; otherwise the program is started first, as the editor does when it connects.
  if (!opts.Flag("--no-start") && !transfer.StartCompanionProgram()) return 1;
  transfer.SendPreview(0xFFFFFFFFu);
  // The transfer does not look at write results; a pipeline wants to know the data arrived.
  uint8_t probe[2];
  if (!transfer.Link()->SyncRead(probe, target::kDisplayControl, sizeof probe)) {
    std::fprintf(stderr, "zqcad: the development unit stopped answering during the transfer.\n");
    return 1;
  }
  return 0;
}

int Read(const std::vector<std::string>& pos, const CliOptions& opts) {
  uint32_t address = 0, size = 0;
  if (!ParseNumber(pos[0], address) || !ParseNumber(pos[1], size)) {
    std::fprintf(stderr, "zqcad: the address and size are numbers (decimal, or hexadecimal with 0x).\n");
    return 2;
  }
  if (size == 0 || size > kLargestRead || uint64_t(address) + size > 0x100000000ull) {
    std::fprintf(stderr, "zqcad: a read is 1 to %u bytes and ends within the 32-bit address space.\n", kLargestRead);
    return 2;
  }
  std::optional<TargetDeviceId> device;
  if (!ParseDevice(opts, device)) return 2;
  NoSources none;
  CTargetTransfer transfer(none);
  transfer.SetProgramFolder(CTargetLink::RunningProgramFolder());
  if (!ConnectOrSay(transfer, device)) return 1;
  Bytes data(size);
  if (!transfer.Link()->Read(data.data(), address, size)) {
    std::fprintf(stderr, "zqcad: the development unit did not answer the read.\n");
    return 1;
  }
  std::string error;
  if (!WriteFileAtomic(pos[2], data, &error)) {
    std::fprintf(stderr, "%s: cannot be written.\n%s\n", pos[2].c_str(), error.c_str());
    return 1;
  }
  return 0;
}

int Frame(const std::string& out, const CliOptions& opts) {
  std::optional<TargetDeviceId> device;
  if (!ParseDevice(opts, device)) return 2;
  target::proto::DisplayFrame frame;
  std::string error;
  if (!target::FetchUnitFrame(device ? device->first : -1, device ? device->second : -1, frame, error)) {
    std::fprintf(stderr, "zqcad: %s\n", error.c_str());
    return 1;
  }
  if (frame.width != console::kDisplayWidth || frame.height != console::kDisplayHeight) {
    std::fprintf(stderr, "zqcad: the unit's picture is %d x %d dots, not the console's.\n", frame.width, frame.height);
    return 1;
  }
  return WritePicture(out, frame.pixels.data()) ? 0 : 1;
}

}  // namespace

int RunPreview(const std::vector<std::string>& rest) {
  CliOptions opts{rest};
  const auto pos = opts.Positional({"--frame"});
  uint32_t tick = 0;
  if (pos.size() != 2 || !ParseNumber(opts.Option("--frame", "0"), tick)) {
    std::fprintf(stderr, "usage: zqcad preview PROJECT.dpw OUT.png [--frame N]\n");
    return 2;
  }
  CliPreview preview;
  if (!preview.Load(pos[0])) return 1;
  // The same transfer the editor makes, into a unit of our own: what a unit would show.
  InProcessUnit unit;
  CTargetTransfer transfer(preview);
  PrepareTransfer(transfer, preview);
  transfer.SetLinkFactory([] { return std::make_unique<CTargetLink>(&InProcessUnit::EntryPoint); });
  transfer.SetWait([](int) {});
  if (!transfer.Connect() || !transfer.StartCompanionProgram()) return 1;
  transfer.SendPreview(0xFFFFFFFFu);
  console::ConsoleFrame frame;
  std::vector<uint32_t> pixels(console::kFramePixels);
  frame.Render(unit.Console(), tick, console::kFrameAllLayers, pixels);
  return WritePicture(pos[1], pixels.data()) ? 0 : 1;
}

int RunTarget(const std::vector<std::string>& rest) {
  if (rest.empty()) return TargetUsage();
  const std::string& sub = rest[0];
  CliOptions opts{std::vector<std::string>(rest.begin() + 1, rest.end())};
  const auto pos = opts.Positional({"--device"});
  if (sub == "list" && pos.empty()) return List();
  if (sub == "send" && pos.size() == 1) return Send(pos[0], opts);
  if (sub == "read" && pos.size() == 3) return Read(pos, opts);
  if (sub == "frame" && pos.size() == 1) return Frame(pos[0], opts);
  return TargetUsage();
}

}  // namespace zq::cli
