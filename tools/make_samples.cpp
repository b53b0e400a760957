// Writes the sample working set with the editor's own documents and writers: a hillside scene
// of a 16-colour bank (ground, clouds and a walking figure) and a 256-colour bank (sky, sun and
// mountains), their palettes, a 64 x 32 text screen, a 32 x 32 rotation screen, an OBJ document
// with a four-frame walk, a preview project and an environment file.
//
//   zq_make_samples OUTDIR [--env-folder FOLDER] [--env-only]
//
// The environment file stores full paths; they name FOLDER (default: OUTDIR itself), so the
// same files can be written for the folder they will be installed in.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "charedit/CCadDoc.h"
#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "framework/CPlacement.h"
#include "framework/CScriptedPlatform.h"
#include "obj/CObjDoc.h"
#include "obj/CObjViewRecord.h"
#include "palette/CDclTypeDoc.h"
#include "preview/CPreviewRows.h"
#include "preview/PreviewSettingKeys.h"
#include "screen/CScrDoc.h"

using namespace zq;

namespace {

constexpr const char* kGroundBank = "hillside.acg";
constexpr const char* kSkyBank = "sky.acg";
constexpr const char* kGroundPalette = "hillside.acl";
constexpr const char* kSkyPalette = "sky.acl";
constexpr const char* kGroundScreen = "hillside.asc";
constexpr const char* kSkyScreen = "sky.asc";
constexpr const char* kWalker = "walker.aob";
constexpr const char* kProject = "hillside.dpw";
constexpr const char* kEnvironment = "hillside.env";

// Ground bank colours, palette 0 (backgrounds) and palette 1 (the figure).
enum GroundColour : int {
  kClear = 0,
  kCloud = 1,
  kCloudShade = 2,
  kGrass = 3,
  kGrassDark = 4,
  kDirt = 5,
  kDirtDark = 6,
  kStone = 7,
  kStoneDark = 8,
  kFlowerRed = 9,
  kFlowerYellow = 10,
  kBrick = 11,
  kMortar = 12,
};
enum FigureColour : int {
  kSkin = 1,
  kHair = 2,
  kShirt = 3,
  kShirtShade = 4,
  kTrousers = 5,
  kShoes = 6,
  kOutline = 7,
  kEyeWhite = 8,
};
constexpr int kFigurePalette = 1;
constexpr int kFigureRow = 8;  // bank cell row of the figure's frames, two columns each

// Sky bank colour ranges (the scene's BG palette shares entries 0-31 with the ground bank).
constexpr int kGradientFirst = 32;
constexpr int kGradientCount = 160;
constexpr int kSunFirst = 192;
constexpr int kMountainFirst = 208;

constexpr int kGroundTop = 120;  // dots: the grass line of the text screen

// A small fixed hash, so the scattered stones and flowers are the same on every run.
uint32_t Hash(uint32_t x, uint32_t y) {
  uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0xC2B2AE3Du;
  return h ^ (h >> 13);
}

PaletteSet GroundColours() {
  PaletteSet s;
  const auto put = [&s](int index, int r, int g, int b) { s[size_t(index)] = MakePaletteColor(r, g, b); };
  put(kClear, 120, 176, 232);
  put(kCloud, 248, 248, 248);
  put(kCloudShade, 200, 216, 240);
  put(kGrass, 96, 200, 64);
  put(kGrassDark, 48, 144, 40);
  put(kDirt, 152, 96, 48);
  put(kDirtDark, 104, 64, 32);
  put(kStone, 160, 160, 168);
  put(kStoneDark, 96, 96, 112);
  put(kFlowerRed, 232, 64, 64);
  put(kFlowerYellow, 248, 216, 64);
  put(kBrick, 184, 72, 48);
  put(kMortar, 216, 200, 176);
  const int f = 16 * kFigurePalette;
  put(f + kSkin, 248, 192, 144);
  put(f + kHair, 88, 48, 24);
  put(f + kShirt, 56, 104, 216);
  put(f + kShirtShade, 32, 64, 160);
  put(f + kTrousers, 48, 48, 80);
  put(f + kShoes, 120, 64, 32);
  put(f + kOutline, 16, 16, 24);
  put(f + kEyeWhite, 255, 255, 255);
  return s;
}

// The BG palette: the ground bank's first two palettes, then the sky's own colours.
PaletteSet SkyColours() {
  PaletteSet s = GroundColours();
  // From deep blue at the top to the warm light over the ridge.
  const auto step = [](int from, int to, int i) { return from + (to - from) * i / (kGradientCount - 1); };
  for (int i = 0; i < kGradientCount; ++i)
    s[size_t(kGradientFirst + i)] = MakePaletteColor(step(24, 248, i), step(40, 184, i), step(120, 136, i));
  for (int i = 0; i < 8; ++i) s[size_t(kSunFirst + i)] = MakePaletteColor(255, 248 - 12 * i, 200 - 22 * i);
  for (int i = 0; i < 8; ++i) s[size_t(kMountainFirst + i)] = MakePaletteColor(72 + 8 * i, 88 + 8 * i, 136 + 6 * i);
  return s;
}

// ---- the sky picture: 256 x 256 dots of 8-bit colour indices

// Integer arithmetic only, so every compiler and machine writes the same bytes.
int MountainTop(int x) {
  // The ridge's height every 16 dots, straight in between.
  static constexpr int kRidge[17] = {104, 98, 92, 96, 101, 94, 88, 93, 99, 103, 97, 91, 95, 100, 96, 102, 104};
  const int i = std::clamp(x, 0, 255) / 16, along = std::clamp(x, 0, 255) % 16;
  return kRidge[i] + (kRidge[i + 1] - kRidge[i]) * along / 16;
}

int SkyPixel(int x, int y) {
  const int dx = x - 184, dy = y - 40;
  const int d2 = dx * dx + dy * dy;
  if (d2 <= 14 * 14) return kSunFirst + std::min(7, d2 / 30);
  const int top = MountainTop(x);
  if (y >= top) {
    if (y < top + 3 && top < 96) return kMountainFirst + 7;  // snow on the high peaks
    const int band = std::min(5, (y - top) / 6);
    return kMountainFirst + 5 - band + (((x + y) & 3) == 0 ? 1 : 0);
  }
  return kGradientFirst + std::min(kGradientCount - 1, y * kGradientCount / 176);
}

// ---- the ground layer: 512 x 256 dots of 4-bit colours, 0 where the sky shows through

struct Cloud {
  int x, y, w, h;
};
constexpr Cloud kClouds[] = {{16, 20, 44, 14}, {96, 44, 30, 10}, {150, 12, 56, 16}, {300, 30, 48, 14}};

bool InEllipse(int x, int y, int cx, int cy, int rx, int ry) {
  const int64_t dx = x - cx, dy = y - cy;
  return dx * dx * ry * ry + dy * dy * rx * rx <= int64_t(rx) * rx * ry * ry;
}

int GroundPixel(int x, int y) {
  for (const Cloud& c : kClouds) {
    // A flat body with two puffs on top, shaded underneath.
    const int cx = c.x + c.w / 2, cy = c.y + c.h / 2;
    if (InEllipse(x, y, cx, cy, c.w / 2, c.h / 2) || InEllipse(x, y, cx - c.w / 6, cy - 3, c.w / 4, c.h / 2) ||
        InEllipse(x, y, cx + c.w / 6, cy - 4, c.w / 5, c.h / 2))
      return y > cy + c.h / 4 ? kCloudShade : kCloud;
  }
  // A low brick wall on the right of the view.
  if (x >= 176 && x < 224 && y >= kGroundTop - 16 && y < kGroundTop) {
    const int row = (y - (kGroundTop - 16)) / 4, inRow = (y - (kGroundTop - 16)) % 4;
    if (inRow == 3) return kMortar;
    return ((x - 176 + (row & 1) * 4) % 8 == 7) ? kMortar : kBrick;
  }
  if (y < kGroundTop - 2) return kClear;
  if (y < kGroundTop) {
    // Grass blades and now and then a flower above the grass line.
    const int column = x / 8;
    if (Hash(uint32_t(column), 7) % 5 == 0 && (x & 7) == 3)
      return Hash(uint32_t(column), 9) & 1 ? kFlowerRed : kFlowerYellow;
    return (x % 3 == 0) ? kGrass : kClear;
  }
  if (y < kGroundTop + 6) return ((x + y) % 4 == 0) ? kGrassDark : kGrass;
  if (y < kGroundTop + 8) return (x % 5 == 1) ? kGrass : kDirtDark;
  // Dirt with a stone in some cells.
  const int cx = x / 8, cy = y / 8, px = x & 7, py = y & 7;
  if (Hash(uint32_t(cx), uint32_t(cy)) % 4 == 0) {
    const int sx = 1 + int(Hash(uint32_t(cy), uint32_t(cx)) % 3);
    if (px >= sx && px < sx + 4 && py >= 2 && py < 5) return py == 4 ? kStoneDark : kStone;
  }
  return ((px + 2 * py) % 7 == 0) ? kDirtDark : kDirt;
}

// ---- the walking figure: 16 x 32 dots per frame, colours of palette 1

using FigureFrame = std::array<std::array<uint8_t, 16>, 32>;

void Plot(FigureFrame& f, int x, int y, int colour) {
  if (x >= 0 && x < 16 && y >= 0 && y < 32) f[size_t(y)][size_t(x)] = uint8_t(colour);
}

// A leg or an arm two dots wide from (x1, y1) to (x2, y2).
void Limb(FigureFrame& f, int x1, int y1, int x2, int y2, int colour) {
  const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  for (int i = 0; i <= steps; ++i) {
    const int x = x1 + (steps ? (x2 - x1) * i / steps : 0), y = y1 + (steps ? (y2 - y1) * i / steps : 0);
    Plot(f, x, y, colour);
    Plot(f, x + 1, y, colour);
  }
}

// A leg from the hip through the knee to the foot, with its shoe.
struct Leg {
  int kneeX, kneeY, footX, footY;
};

void DrawLeg(FigureFrame& f, int hipX, int hipY, const Leg& leg, int shoe) {
  Limb(f, hipX, hipY, leg.kneeX, hipY + leg.kneeY, kTrousers);
  Limb(f, leg.kneeX, hipY + leg.kneeY, leg.footX, leg.footY, kTrousers);
  for (int dx = 0; dx < 3; ++dx) Plot(f, leg.footX + dx, leg.footY + 1, shoe);
}

FigureFrame WalkFrame(int frame) {
  FigureFrame f{};
  // 0 and 2: both feet down, the near and then the far leg in front; 1 and 3: passing, the
  // near and then the far leg lifted, the body one dot higher.
  static constexpr Leg kNear[4] = {{10, 4, 11, 29}, {10, 3, 9, 27}, {6, 4, 3, 29}, {8, 4, 8, 29}};
  static constexpr Leg kFar[4] = {{6, 4, 3, 29}, {7, 4, 7, 29}, {10, 4, 11, 29}, {10, 3, 9, 27}};
  // Arms swing against the legs on their side.
  static constexpr int kNearArm[4] = {-3, -1, 3, 1};
  const int top = 2 - (frame & 1);
  const int hipY = top + 20;
  // The far side first, so the near side and the body overlap it.
  DrawLeg(f, 6, hipY, kFar[frame], kOutline);
  Limb(f, 7, top + 11, 7 - kNearArm[frame], top + 18, kShirtShade);
  for (int y = top + 10; y < hipY; ++y)
    for (int x = 5; x <= 10; ++x) Plot(f, x, y, x == 5 ? kShirtShade : kShirt);
  DrawLeg(f, 7, hipY, kNear[frame], kShoes);
  const int hand = 8 + kNearArm[frame];
  Limb(f, 8, top + 11, hand, top + 18, kShirtShade);
  Plot(f, hand, top + 19, kSkin);
  Plot(f, hand + 1, top + 19, kSkin);
  // Head: a disc of skin with hair on top and an eye looking right.
  for (int y = 0; y < 10; ++y)
    for (int x = 3; x < 13; ++x) {
      const int dx = 2 * x - 16, dy = 2 * y - 9;
      if (dx * dx + dy * dy <= 81) Plot(f, x, top + y - 1, y < 3 || (y < 5 && x < 6) ? kHair : kSkin);
    }
  Plot(f, 7, top + 9, kSkin);
  Plot(f, 8, top + 9, kSkin);
  Plot(f, 10, top + 3, kEyeWhite);
  Plot(f, 11, top + 3, kOutline);
  return f;
}

// ---- building the banks: identical 8 x 8 tiles are stored once

using Tile = std::array<uint8_t, 64>;

struct TileSet {
  std::vector<Tile> tiles;
  std::map<Tile, int> index;
  int Add(const Tile& t) {
    auto it = index.find(t);
    if (it != index.end()) return it->second;
    tiles.push_back(t);
    index.emplace(t, int(tiles.size()) - 1);
    return int(tiles.size()) - 1;
  }
};

bool Fail(const std::string& what) {
  std::fprintf(stderr, "zq_make_samples: %s\n", what.c_str());
  return false;
}

std::string In(const std::string& folder, const char* name) { return folder + "/" + name; }

bool WritePalette(const std::string& path, const PaletteSet& colours) {
  CDclTypeDoc doc;
  doc.SetColors(colours);
  return doc.WritePaletteFile(path) || Fail("cannot write " + path);
}

bool WriteGround(const std::string& dir) {
  constexpr int kCellsWide = 64, kCellsHigh = 32;
  TileSet tiles;
  tiles.Add(Tile{});  // character 0: nothing, so clear sky shows
  std::vector<int> map(kCellsWide * kCellsHigh);
  for (int cy = 0; cy < kCellsHigh; ++cy)
    for (int cx = 0; cx < kCellsWide; ++cx) {
      Tile t;
      for (int py = 0; py < 8; ++py)
        for (int px = 0; px < 8; ++px) t[size_t(py * 8 + px)] = uint8_t(GroundPixel(cx * 8 + px, cy * 8 + py));
      map[size_t(cy * kCellsWide + cx)] = tiles.Add(t);
    }
  // The figure's frames sit from bank row kFigureRow on; the tiles must end before it.
  if (int(tiles.tiles.size()) > kFigureRow * 32) return Fail("the ground needs too many characters");

  CCadDoc bank;
  if (!bank.CreateNew(kBankFourBit)) return Fail("cannot make the ground bank");
  for (size_t n = 0; n < tiles.tiles.size(); ++n)
    for (int p = 0; p < 64; ++p)
      bank.Bank().SetPixelEx(int(n % 32) * 8 + p % 8, int(n / 32) * 8 + p / 8, tiles.tiles[n][size_t(p)], false);
  for (int frame = 0; frame < 4; ++frame) {
    const FigureFrame f = WalkFrame(frame);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 16; ++x)
        bank.Bank().SetPixelEx(frame * 16 + x, kFigureRow * 8 + y, 16 * kFigurePalette + f[size_t(y)][size_t(x)],
                               false);
  }
  bank.Bank().ApplyPaletteQueue();
  const std::string acg = In(dir, kGroundBank);
  bank.SetRelatedPalette(In(dir, kGroundPalette));
  if (!bank.OnSaveDocument(acg)) return Fail("cannot write " + acg);

  CScrDoc screen;
  if (!screen.SetModes(kCellsWide, kCellsHigh, false, 2)) return Fail("the ground screen's size is refused");
  screen.SetLinkPath(0, acg);
  for (int cy = 0; cy < kCellsHigh; ++cy)
    for (int cx = 0; cx < kCellsWide; ++cx) {
      ScrCell c;
      c.character = uint16_t(map[size_t(cy * kCellsWide + cx)]);
      screen.SetCell(cx, cy, c);
    }
  const std::string asc = In(dir, kGroundScreen);
  return screen.WriteScreenFile(asc) || Fail("cannot write " + asc);
}

bool WriteSky(const std::string& dir) {
  constexpr int kCells = 32;
  TileSet tiles;
  std::vector<int> map(kCells * kCells);
  for (int cy = 0; cy < kCells; ++cy)
    for (int cx = 0; cx < kCells; ++cx) {
      Tile t;
      for (int py = 0; py < 8; ++py)
        for (int px = 0; px < 8; ++px) t[size_t(py * 8 + px)] = uint8_t(SkyPixel(cx * 8 + px, cy * 8 + py));
      map[size_t(cy * kCells + cx)] = tiles.Add(t);
    }
  // A rotation screen names its characters with one byte.
  if (tiles.tiles.size() > 256) return Fail("the sky needs more than 256 characters");

  CCadDoc bank;
  if (!bank.CreateNew(kBankEightBit)) return Fail("cannot make the sky bank");
  // 8-bit characters fill columns 0-15 of each row.
  for (size_t n = 0; n < tiles.tiles.size(); ++n)
    for (int p = 0; p < 64; ++p)
      bank.Bank().SetPixelEx(int(n % 16) * 8 + p % 8, int(n / 16) * 8 + p / 8, tiles.tiles[n][size_t(p)], false);
  const std::string acg = In(dir, kSkyBank);
  bank.SetRelatedPalette(In(dir, kSkyPalette));
  if (!bank.OnSaveDocument(acg)) return Fail("cannot write " + acg);

  CScrDoc screen;
  if (!screen.SetModes(kCells, kCells, true, 3)) return Fail("the sky screen's size is refused");
  screen.SetLinkPath(0, acg);
  for (int cy = 0; cy < kCells; ++cy)
    for (int cx = 0; cx < kCells; ++cx) {
      ScrCell c;
      c.character = uint16_t(map[size_t(cy * kCells + cx)]);
      screen.SetCell(cx, cy, c);
    }
  const std::string asc = In(dir, kSkyScreen);
  return screen.WriteScreenFile(asc) || Fail("cannot write " + asc);
}

bool WriteWalker(const std::string& dir) {
  CObjDoc doc;
  doc.SetBankPath(0, In(dir, kGroundBank));
  for (int frame = 0; frame < 4; ++frame) {
    if (frame > 0 && doc.AddSequence() != frame) return Fail("cannot add a sequence");
    ObjEntry e;
    e.charNo = uint16_t(kFigureRow * 32 + 2 * frame);
    e.sizeCode = SizeCode::Make(1, 2).value;  // 16 x 32 dots
    e.palette = kFigurePalette;
    // The sequence origin is the screen centre; the feet stand on the grass line.
    e.x = -8;
    e.y = kGroundTop - 80 - 32;
    if (doc.AppendEntry(frame, e, 0, 0) < 0) return Fail("cannot place the figure");
  }
  AnimeData& walk = doc.Animes().at(0);
  walk.frames = {{0, 8}, {1, 8}, {2, 8}, {3, 8}};
  const std::string aob = In(dir, kWalker);
  return doc.OnSaveDocument(aob) || Fail("cannot write " + aob);
}

// The settings the preview shows the scene with: mode 1, the ground on BG0 in front of the sky
// on BG2, the walking figure in OBJ slot 0.
PreviewSettings SceneSettings(const std::string& folder) {
  const auto path = [&folder](const char* name) { return folder.empty() ? std::string(name) : In(folder, name); };
  PreviewSettings s;
  s.workingDirectory = folder;
  s.characterSources[0] = path(kGroundBank);
  s.characterBlocks[0] = 0;  // 32 KB: blocks 0 and 1
  s.characterSources[2] = path(kSkyBank);
  s.characterBlocks[2] = 2;  // the sky's first 256 characters fill block 2
  s.characterSources[4] = path(kGroundBank);
  s.screenSources[0] = path(kGroundScreen);
  s.screenBlocks[0] = 28;  // 64 x 32 cells: blocks 28 and 29
  s.bgEnabled[0] = 1;
  s.screenSources[2] = path(kSkyScreen);
  s.screenBlocks[2] = 30;
  s.bgEnabled[2] = 1;
  s.objSources[0] = path(kWalker);
  s.objNumbers[0] = 0;
  s.objEnabled[0] = 1;
  s.bgPalette = path(kSkyPalette);
  s.objPalette = path(kGroundPalette);
  s.bgMode = 1;
  s.bgPriority = {0, 0, 1, 0};
  return s;
}

bool WriteProject(const std::string& dir) {
  std::string text =
      "# A hillside: the ground on BG0 in front of the sky on BG2 (rotation), and a figure\n"
      "# walking in OBJ slot 0. Paths are relative to this file.\n";
  for (const PreviewKeyLine& line : PreviewKeyLines(SceneSettings(""))) {
    // Slots without a source are left at their defaults.
    if (line.key == "Wd" || line.value.empty() || line.value.front() == '/') continue;
    text += line.key + " = " + line.value + "\n";
  }
  CPreviewRows rows;
  rows.Parse(text);
  return rows.Write(In(dir, kProject)) || Fail("cannot write the project");
}

// The working set as the editor stores it: the five groups, every document with one window.
bool WriteEnvironment(const std::string& dir, const std::string& folder) {
  const std::string groundBank = In(folder, kGroundBank), skyBank = In(folder, kSkyBank);
  const std::string groundScreen = In(folder, kGroundScreen), skyScreen = In(folder, kSkyScreen);
  const std::string walker = In(folder, kWalker);
  std::string text = "Gr:Character {\n\tCf:" + groundBank + "\n\tCf:" + skyBank + "\n}\n";
  text += "Gr:Screen {\n\tSf:" + groundScreen + "\n\tSf:" + skyScreen + "\n}\n";
  text += "Gr:Object {\n\tOf:" + walker + "\n}\n";
  text += "Gr:PreviewSetting {\n";
  for (const PreviewKeyLine& line : PreviewKeyLines(SceneSettings(folder)))
    text += "\t" + line.key + ":" + line.value + "\n";
  text += "}\n";
  // Windows cascade from the top left; zoom and grid as a new window of each kind has them.
  int step = 0;
  const auto view = [&step](const char* key, const std::string& path, int zoom, int grid, int width, int height) {
    CPlacement p;
    p.left = 24 * step;
    p.top = 24 * step;
    p.right = p.left + width;
    p.bottom = p.top + height;
    p.zoom = zoom;
    p.grid = grid;
    ++step;
    return std::string("\t") + key + path + "0/" + p.ToString() + "\n";
  };
  text += "En:Viewlist {\n";
  text += view("Cv:", groundBank, 3, 1, 420, 440);
  text += view("Cv:", skyBank, 3, 1, 420, 440);
  text += view("Sv:", groundScreen, 3, 0, 520, 420);
  text += view("Sv:", skyScreen, 3, 0, 520, 420);
  CPlacement obj;
  obj.left = obj.top = 24 * step;
  obj.right = obj.left + 480;
  obj.bottom = obj.top + 400;
  obj.zoom = 5;
  text += CObjViewRecord::EnvironmentLine(walker, 0, obj);
  text += "}\n";
  const std::string path = In(dir, kEnvironment);
  return WriteFileAtomic(path, Bytes(text.begin(), text.end())) || Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir, folder;
  bool envOnly = false, usage = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--env-folder" && i + 1 < argc)
      folder = argv[++i];
    else if (a == "--env-only")
      envOnly = true;
    else if (dir.empty() && !a.empty() && a[0] != '-')
      dir = a;
    else
      usage = true;
  }
  if (dir.empty() || usage) {
    std::fprintf(stderr, "usage: zq_make_samples OUTDIR [--env-folder FOLDER] [--env-only]\n");
    return 2;
  }
  mkdir(dir.c_str(), 0755);
  dir = MakeAbsolutePath(dir);
  if (folder.empty()) folder = dir;
  // Message boxes go to standard error instead of a window.
  ScopedScriptedPlatform platform;
  const bool ok = envOnly ? WriteEnvironment(dir, folder)
                          : WritePalette(In(dir, kGroundPalette), GroundColours()) &&
                                WritePalette(In(dir, kSkyPalette), SkyColours()) && WriteGround(dir) && WriteSky(dir) &&
                                WriteWalker(dir) && WriteProject(dir) && WriteEnvironment(dir, folder);
  return ok ? 0 : 1;
}
