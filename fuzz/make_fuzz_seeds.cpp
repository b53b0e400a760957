// Writes the fuzz targets' seed corpora with the project's own writers:
//   make_fuzz_seeds OUTDIR   ->  OUTDIR/<target>/seed-N
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzCommon.h"
#include "chardata/AcgFile.h"
#include "chardata/BitmapImportSource.h"
#include "chardata/CCharCanvas.h"
#include "chardata/CCharClipboard.h"
#include "chardata/CgxFile.h"
#include "charedit/CCadDoc.h"
#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "common/PngFile.h"
#include "controls/gridpalette/CColorDragBlock.h"
#include "framework/CSettingsStore.h"
#include "obj/CAobFile.h"
#include "obj/CObjClipboard.h"
#include "obj/CObjDoc.h"
#include "palette/PaletteFile.h"
#include "screen/ScrClipboard.h"
#include "screen/ScreenFile.h"

using namespace zq;

namespace {

// The output folder from the command line; main sets it before any writer calls Put.
std::string g_root;

// Writes one seed under g_root/target, making the target's folder first. The counter is shared by
// every target, so names never repeat in a run, e.g. the third seed written is seed-3 whatever its
// folder. A file that cannot be opened is skipped.
void Put(const std::string& target, const Bytes& bytes) {
  static int counter = 0;
  const std::string dir = g_root + "/" + target;
  mkdir(dir.c_str(), 0755);
  const std::string path = dir + "/seed-" + std::to_string(++counter);
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// The numbers a doc-level target reads before its block.
Bytes Prefix(uint8_t mode, std::vector<int32_t> numbers) {
  // The mode byte, then each number as four little-endian bytes, as fuzz::Input reads them; e.g.
  // Prefix(1, {40, 8}) gives 01 28 00 00 00 08 00 00 00.
  Bytes out{mode};
  for (int32_t n : numbers)
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(uint32_t(n) >> (8 * i)));
  return out;
}

// a is taken by value, so the caller's bytes stay unchanged and the joined copy is returned.
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One .acg and one .cgx seed for each bank kind; a kind whose document cannot be created writes
// neither.
void CharacterFiles() {
  for (int kind : {kBankFourBit, kBankFullEightBit}) {
    CCadDoc doc;
    if (!doc.CreateNew(kind)) continue;
    // Sets 64 pixels so the encoded bank is not blank.
    for (int i = 0; i < 64; ++i) doc.Bank().SetPixelEx(i, i / 2, i & 15, false);
    Bytes acg, cgx;
    EncodeAcgFile(doc.Bank(), acg);
    Put("acg", acg);
    EncodeCgxFile(doc.Bank(), cgx);
    Put("cgx", cgx);
  }
}

// Draws a ramp of (x + y) masked to the depth, e.g. at 4 bits 17 becomes 1, and returns the packed
// bitmap the copy leaves on the data object, or empty when creating or copying fails. Depths up to
// 8 get a table of 1 << bits entries, deeper ones none.
Bytes PackedPicture(int width, int height, int bits) {
  CCharCanvas picture;
  if (!picture.Create(width, height, 1, bits, bits <= 8 ? 1 << bits : 0)) return {};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.SetPixelRaw(x, y, (x + y) & ((1 << std::min(bits, 8)) - 1));
  CDataObject data;
  picture.CopyToDataObject(data, PixelRect(0, 0, width - 1, height - 1));
  const Bytes* packed = data.GetData(kFormatPackedBitmap);
  return packed ? *packed : Bytes{};
}

// Bitmap seeds: packed 4- and 8-bit pictures, each also as a whole file when that conversion
// succeeds, and one 12x5 true-colour PNG.
void Pictures() {
  for (int bits : {4, 8}) {
    const Bytes packed = PackedPicture(16, 8, bits);
    Put("bitmap", packed);
    Bytes file;
    if (BitmapImportSource::FileFromPacked(packed.data(), packed.size(), file)) Put("bitmap", file);
  }
  std::vector<uint32_t> pixels(12 * 5);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(i * 0x030507);
  Bytes png;
  if (EncodePng(12, 5, pixels.data(), 12, png)) Put("bitmap", png);
}

// Palette pictures of every depth, grey and colour ones, one interlaced.
void Pngs() {
  // Only six table entries are set and the encoder is told two, matching the indices, which
  // alternate 0 and 1.
  const uint32_t palette[256] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080};
  std::vector<uint8_t> indices(size_t(11) * 6);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(i % 2);
  // The same 11x6 picture written at each bit depth.
  for (int bits : {1, 2, 4, 8}) {
    Bytes png;
    if (EncodeIndexedPng(11, 6, indices.data(), 11, palette, 2, png, nullptr, bits)) Put("png", png);
  }
  std::vector<uint32_t> pixels(9 * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(i * 0x070503);
  Bytes png;
  if (EncodePng(9, 4, pixels.data(), 9, png)) Put("png", png);
}

void Palettes() {
  PaletteSet set;
  for (int i = 0; i < PaletteSet::kEntries; ++i)
    set[size_t(i)] = PaletteColor(uint32_t(i) | uint32_t(255 - i) << 8 | uint32_t(i * 3 & 0xFF) << 16);
  Bytes acl = EncodePaletteFile(set);
  Put("palette", acl);
  // The second seed is the first 32 bytes of the same file.
  Put("palette", Bytes(acl.begin(), acl.begin() + 32));  // a short ".col"
}

void Screens() {
  ScreenFileData text;
  text.width = text.height = 32;
  text.cells.resize(32 * 32);
  // Character numbers cycle through 0 to 0x3FF, e.g. cell 1025 gets 1.
  for (size_t i = 0; i < text.cells.size(); ++i) text.cells[i].character = uint16_t(i & 0x3FF);
  Bytes asc;
  const std::string link = "chars.acg";
  EncodeScreenFile(text, &link, asc);
  Put("asc", asc);
  ScreenFileData rot;
  rot.width = rot.height = 16;
  rot.rotation = true;
  rot.bitMode = 3;
  rot.cells.resize(16 * 16);
  asc.clear();
  EncodeScreenFile(rot, nullptr, asc);
  Put("asc", asc);
  // The earlier tool's screen: 4096 entries.
  Bytes scr(8192);
  // Each little-endian entry holds k's low ten bits plus k's low three bits at bit 10; e.g. k =
  // 1029 gives 0x1405.
  for (size_t k = 0; k < 4096; ++k) PutLE16(&scr[2 * k], uint16_t((k & 0x3FF) | ((k & 7) << 10)));
  Put("scr", scr);
}

void Objs() {
  CObjDoc doc;
  doc.OnNewDocument();
  ObjEntry e;
  e.charNo = 5;
  e.x = -8;
  e.y = 16;
  e.sizeCode = 0x11;
  doc.AppendEntry(0, e, 0, 0);
  // e is reused, so the second entry differs only in group and in AppendEntry's last two
  // arguments.
  e.group = 1;
  doc.AppendEntry(0, e, 8, 8);
  Bytes aob;
  if (CAobFile::Encode(doc, "chars.acg", aob)) Put("aob", aob);
  // The earlier tool's layouts are told apart by size; cells of 4 and of 6 bytes.
  for (size_t size : {size_t(9232), size_t(13568)}) {
    Bytes obj(size, 0);
    // Only the first 64 bytes are nonzero; the rest stay zero.
    for (size_t i = 0; i < 64; ++i) obj[i] = uint8_t(i * 7 + 1);
    Put("obj", obj);
  }
}

void Settings() {
  const std::string path = g_root + "/settings.ini";
  {
    CSettingsStore store(path);
    store.WriteInt("Settings", "Zoom", 4);
    // The value name and values hold spaces, slashes, a colon, commas and backslashes.
    store.WriteString("Document", "/home/u/a b.acg:ObjViewPos0", "0,1,-1,-1,-1,-1,0,0,640,480,0,0,2,1");
    store.WriteString("Recent File List", "File1", "C:\\old\\x.acg");
    store.Flush();
  }
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    Bytes text;
    int c;
    while ((c = std::fgetc(f)) != EOF) text.push_back(uint8_t(c));
    std::fclose(f);
    Put("settings", text);
  }
  // The scratch file is removed so only the seed copy remains under the output folder.
  std::remove(path.c_str());
}

void CharClipboard() {
  CCadDoc doc;
  if (!doc.CreateNew(kBankFourBit)) return;
  // Selects (0,0) to (15,7), starts a drag and ends it with no drop, then uses the blocks the drag
  // left on the data object.
  doc.SelectRect(0, 0, 15, 7);
  CDataObject drag;
  if (!doc.BeginDrag(drag, CPoint(3, 2))) return;
  doc.EndDrag(DROPEFFECT_NONE, kToolMark);
  const Bytes* picture = drag.GetData(kFormatPackedBitmap);
  const Bytes* marker = drag.GetData(CCharClipboard::kFormatCad);
  if (picture) {
    // Mode 0 drops at (20, 20) with the mark tool; mode 32 pastes at the origin instead.
    Put("char_clipboard", Cat(Prefix(0, {20, 20}), *picture));
    Put("char_clipboard", Cat(Prefix(32, {0, 0}), *picture));
  }
  // Mode 1 makes the target take the marker format from the block's first bytes, so the marker is
  // placed ahead of the picture.
  if (marker && picture) Put("char_clipboard", Cat(Prefix(1, {40, 8}), Cat(*marker, *picture)));
  const Bytes cells = CCharClipboard::MakeScreenCells(doc.Bank(), "/work/c.acg", PixelRect(0, 0, 1, 0), false);
  // Mode 2|16 adds the screen-cells format and switches to the reorder tool.
  Put("char_clipboard", Cat(Prefix(2 | 16, {8, 0}), cells));
}

void ScrClipboard() {
  ScrBlock b;
  b.width = 3;
  b.height = 2;
  b.path0 = "/work/c.acg";
  for (int i = 0; i < 6; ++i) b.records.push_back(ScrBlockRecord{uint16_t(i * 2), 2, 0, 0, 0, uint8_t(i), 0, 1, 0});
  const Bytes block = EncodeScrBlock(b);
  const Bytes rect = EncodeCadRect(CadRect{-3, -5, 23, 15, 1});
  // As the target reads them: 0 pastes a ZQ.CADscrdata block; 2|16 drops after the first SetModes;
  // 4|8|16|64 drops with bit 6 set after the second SetModes and queues IDOK; 1|32 stamps using
  // the scronly format. The rect follows the two numbers, where the target reads its rect bytes.
  for (uint8_t mode : {0, 2 | 16, 4 | 8 | 16 | 64, 1 | 32})
    Put("scr_clipboard", Cat(Cat(Prefix(mode, {83, 45}), rect), block));
}

void ObjClipboard() {
  ObjEntry e;
  e.charNo = 3;
  e.x = 8;
  e.y = -8;
  e.group = 2;
  // f copies e, then differs in x and size code.
  ObjEntry f = e;
  f.x = 16;
  f.sizeCode = 0x21;
  const Bytes objs = CObjClipboard::EncodeObjData({e, f}, "/work/c.acg", "");
  // Modes as the target reads them: 0 pastes; 1|8 drops on a one-entry sequence at zoom 2; 4|8
  // drops screen cells; 16 places the decoded block; 24 pastes frames; 8 drops a block that is a
  // marker, so the marker gives the point.
  Put("obj_clipboard", Cat(Prefix(0, {0, 0, 1}), objs));
  Put("obj_clipboard", Cat(Prefix(1 | 8, {300, 300, 2}), objs));
  ScrBlock cells;
  cells.width = 2;
  cells.height = 1;
  cells.records = {ScrBlockRecord{4, 2}, ScrBlockRecord{5, 2, 8, 0}};
  Put("obj_clipboard", Cat(Prefix(4 | 8, {260, 260, 1}), EncodeScrBlock(cells)));
  Put("obj_clipboard", Cat(Prefix(16, {5, 5, 1}), objs));
  Put("obj_clipboard", Cat(Prefix(24, {0, 0, 1}), CObjClipboard::EncodeAnimeData({{0, 3}, {1, 127}})));
  Put("obj_clipboard", Cat(Prefix(8, {10, 10, 1}), CObjClipboard::EncodeMarker({-4, -4, 15, 15, 2})));
}

void ColorBlocks() {
  CColorBlock block(3, 2);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) block.Color(c, r) = uint32_t(0x10203 * (c + 3 * r));
  Put("color_block", block.ToClipboardBytes());
  CColorDragBlock drag;
  drag.source = 7;
  drag.selectMode = 1;
  // The grab point is the last cell of the 3x2 block, so the target's Color call on it stays
  // inside.
  drag.grabColumn = 2;
  drag.grabRow = 1;
  drag.block = block;
  Put("color_block", drag.ToBytes());
}

// The sample working set: whole files as the editor writes them, with every chunk and link.
void SampleFiles() {
  // Each sample file goes to the target for its extension; a file matching none is skipped.
  static const std::pair<const char*, const char*> kTargets[] = {{".acg", "acg"},
                                                                 {".acl", "palette"},
                                                                 {".asc", "asc"},
                                                                 {".aob", "aob"}};
  std::error_code ec;
  // The error_code form keeps a missing samples folder from throwing; the loop then visits
  // nothing.
  for (const auto& entry : std::filesystem::directory_iterator(ZQ_SAMPLES_DIR, ec)) {
    const std::string path = entry.path().string();
    for (const auto& [extension, target] : kTargets) {
      Bytes bytes;
      if (ExtensionIs(path, extension) && ReadWholeFile(path, bytes) == ReadResult::Ok) Put(target, bytes);
    }
  }
}

}  // namespace

// Needs exactly one argument, the output folder; any other count prints usage and returns 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  g_root = argv[1];
  mkdir(g_root.c_str(), 0755);
  // The scripted platform is set before any writer runs, so message boxes they raise are recorded
  // and answered with their default.
  ScopedScriptedPlatform platform;
  CharacterFiles();
  Pictures();
  Pngs();
  Palettes();
  Screens();
  Objs();
  Settings();
  CharClipboard();
  ScrClipboard();
  ObjClipboard();
  ColorBlocks();
  SampleFiles();
  return 0;
}
