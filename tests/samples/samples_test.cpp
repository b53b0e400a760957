// The sample working set in samples/: the generator writes exactly the committed files, every
// file opens in the document class the editor opens it with, and zqcad draws the scene, the
// figure walking through its four frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "charedit/CCadDoc.h"
#include "cli/CliRun.h"
#include "common/AtomicFile.h"
#include "common/PngFile.h"
#include "framework/CScriptedPlatform.h"
#include "obj/CObjDoc.h"
#include "palette/CDclTypeDoc.h"
#include "preview/CPreviewRows.h"
#include "preview/PreviewSettingKeys.h"
#include "screen/CScrDoc.h"
#include "support/TempFolder.h"

using namespace zq;
namespace fs = std::filesystem;

namespace {

// The folder of the committed samples comes from the ZQ_SAMPLES_DIR macro.
const std::string kSamples = ZQ_SAMPLES_DIR;

std::string Sample(const std::string& name) { return kSamples + "/" + name; }

// Collects regular files only, by bare name. A std::set makes comparisons ignore listing order.
std::set<std::string> FileNames(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) names.insert(e.path().filename().string());
  return names;
}

// A failed read is reported as a test failure, and whatever was read is still returned.
std::string Text(const std::string& path) {
  Bytes b;
  EXPECT_EQ(ReadWholeFile(path, b), ReadResult::Ok) << path;
  return std::string(b.begin(), b.end());
}

// Runs through the shell with std::system; a status of 0 is taken as success.
int RunCommand(const std::string& command) { return std::system(command.c_str()); }

}  // namespace

TEST(Samples, TheGeneratorWritesExactlyTheCommittedFiles) {
  test::TempFolder out{"zq-samples"};
  // Each argument is quoted so that a folder with spaces stays one argument. The output goes to a
  // temporary folder, and --env-folder passes ZQ_SAMPLES_ENV_FOLDER to the generator.
  ASSERT_EQ(RunCommand(Quote(ZQ_MAKE_SAMPLES) + " " + Quote(out.Path()) + " --env-folder " +
                       Quote(ZQ_SAMPLES_ENV_FOLDER)),
            0);
  std::set<std::string> committed = FileNames(kSamples);
  // README.md is committed but not generated, so it is left out of the comparison.
  committed.erase("README.md");
  const std::set<std::string> written = FileNames(out.Path());
  EXPECT_EQ(written, (std::set<std::string>{"hillside.acg", "hillside.acl", "hillside.asc", "hillside.dpw",
                                            "hillside.env", "sky.acg", "sky.acl", "sky.asc", "walker.aob"}));
  EXPECT_EQ(committed, written) << "samples/ and the generator disagree on the file list";
  for (const std::string& name : written) {
    SCOPED_TRACE(name);
    Bytes made, kept;
    ASSERT_EQ(ReadWholeFile(out.PathOf(name), made), ReadResult::Ok);
    ASSERT_EQ(ReadWholeFile(Sample(name), kept), ReadResult::Ok);
    // Files must match byte for byte, and the message says how to regenerate the samples.
    EXPECT_TRUE(made == kept) << "samples/" << name << " is not what the generator writes; "
                              << "run `cmake --build build --target samples` and commit";
  }
}

TEST(Samples, EveryFileOpensInItsDocumentClass) {
  ScopedScriptedPlatform platform;

  CCadDoc ground, sky;
  ASSERT_TRUE(ground.OnOpenDocument(Sample("hillside.acg")));
  ASSERT_TRUE(sky.OnOpenDocument(Sample("sky.acg")));
  // The ground bank is all 4-bit characters; the sky's are 8-bit in columns 0-15.
  EXPECT_EQ(ground.Bank().IsUniformMode(0, 0, 31, 31, 2), 1);
  EXPECT_EQ(sky.Bank().IsUniformMode(0, 0, 15, 31, 3), 1);
  // The first sky character in column 16 is empty.
  EXPECT_TRUE(sky.Bank().Attr(16, 0).IsEmpty());
  EXPECT_EQ(fs::path(ground.GetRelatedPalette()).filename(), "hillside.acl");
  EXPECT_EQ(fs::path(sky.GetRelatedPalette()).filename(), "sky.acl");
  // The figure's characters carry palette 1, the ground's palette 0.
  EXPECT_EQ(ground.Bank().GetCharPalette(0, 8), 1);
  EXPECT_EQ(ground.Bank().GetCharPalette(1, 0), 0);

  CScrDoc groundScreen, skyScreen;
  ASSERT_TRUE(groundScreen.OnOpenDocument(Sample("hillside.asc")));
  ASSERT_TRUE(skyScreen.OnOpenDocument(Sample("sky.asc")));
  EXPECT_EQ(groundScreen.Width(), 64);
  EXPECT_EQ(groundScreen.Height(), 32);
  EXPECT_FALSE(groundScreen.IsRotation());
  EXPECT_EQ(fs::path(groundScreen.LinkPath(0)).filename(), "hillside.acg");
  EXPECT_EQ(skyScreen.Width(), 32);
  EXPECT_TRUE(skyScreen.IsRotation());
  EXPECT_EQ(skyScreen.BitMode(), 3);
  EXPECT_EQ(fs::path(skyScreen.LinkPath(0)).filename(), "sky.acg");
  // The sky is not one character repeated: gradient rows, the sun and the ridge differ.
  std::set<int> skyCharacters;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) skyCharacters.insert(skyScreen.Cell(x, y).character);
  EXPECT_GT(skyCharacters.size(), 64u);
  EXPECT_LE(*skyCharacters.rbegin(), 255);

  CObjDoc walker;
  ASSERT_TRUE(walker.OnOpenDocument(Sample("walker.aob")));
  ASSERT_EQ(walker.SequenceCount(), 4);
  ASSERT_EQ(walker.AnimeCount(), 1);
  const std::vector<AnimeFrame> walk = {{0, 8}, {1, 8}, {2, 8}, {3, 8}};
  EXPECT_EQ(walker.Animes()[0].frames, walk);
  for (int s = 0; s < 4; ++s) {
    ASSERT_EQ(walker.Sequence(s).count, 1);
    const ObjEntry& e = *walker.Sequence(s).begin();
    EXPECT_EQ(e.WidthDots(), 16);
    EXPECT_EQ(e.HeightDots(), 32);
    // The four frames use characters 256, 258, 260 and 262, each entry 16×32 dots with palette 1.
    EXPECT_EQ(e.charNo, 8 * 32 + 2 * s);
    EXPECT_EQ(e.palette, 1);
  }
  EXPECT_EQ(fs::path(walker.GetBankPath(0)).filename(), "hillside.acg");

  CDclTypeDoc groundColours, skyColours;
  ASSERT_TRUE(groundColours.ReadPaletteFile(Sample("hillside.acl")));
  ASSERT_TRUE(skyColours.ReadPaletteFile(Sample("sky.acl")));
  // One BG palette serves both backgrounds: its first two palettes are the ground bank's.
  for (int i = 0; i < 32; ++i) EXPECT_EQ(skyColours.Color(i), groundColours.Color(i)) << i;
  EXPECT_NE(skyColours.Color(40), skyColours.Color(180)) << "the gradient";

  CPreviewRows rows;
  ASSERT_TRUE(rows.Read(Sample("hillside.dpw")));
  PreviewSettings s;
  // Only rows with three fields are applied, taking the key from the first field and the value
  // from the third.
  for (const CPreviewRows::Row& row : rows.Rows())
    if (row.size() == 3) {
      EXPECT_TRUE(ApplyPreviewKey(s, row[0], row[2])) << row[0];
    }
  // Paths in the .dpw file are bare file names.
  EXPECT_EQ(s.bgMode, 1);
  EXPECT_EQ(s.bgEnabled, (std::array<int, 4>{1, 0, 1, 0}));
  EXPECT_EQ(s.screenSources[0], "hillside.asc");
  EXPECT_EQ(s.screenSources[2], "sky.asc");
  EXPECT_EQ(s.characterSources[4], "hillside.acg");
  EXPECT_EQ(s.objSources[0], "walker.aob");
  EXPECT_EQ(s.objEnabled[0], 1);
}

TEST(Samples, TheEnvironmentFileHasTheFiveGroupsWithFullPaths) {
  const std::string env = Text(Sample("hillside.env"));
  const std::string folder = ZQ_SAMPLES_ENV_FOLDER;
  // Line ends must be \n only.
  EXPECT_EQ(env.find('\r'), std::string::npos);
  size_t at = 0;
  // The five headers must appear in this order. Each one after the first must start right after a
  // closing "}\n", and the file must end with one.
  for (const char* header :
       {"Gr:Character {\n", "Gr:Screen {\n", "Gr:Object {\n", "Gr:PreviewSetting {\n", "En:Viewlist {\n"}) {
    const size_t found = env.find(header, at);
    ASSERT_NE(found, std::string::npos) << header;
    EXPECT_TRUE(found == 0 || env.compare(found - 2, 2, "}\n") == 0) << header << " follows a closed group";
    at = found;
  }
  EXPECT_EQ(env.rfind("}\n"), env.size() - 2);
  for (const std::string& line :
       {"\tCf:" + folder + "/hillside.acg\n", "\tCf:" + folder + "/sky.acg\n", "\tSf:" + folder + "/hillside.asc\n",
        "\tSf:" + folder + "/sky.asc\n", "\tOf:" + folder + "/walker.aob\n", "\tWd:" + folder + "\n",
        "\tC0:" + folder + "/hillside.acg/0\n", "\tS2:" + folder + "/sky.asc/30,1\n", std::string("\tBm:1\n"),
        "\tO0:" + folder + "/walker.aob/0,1\n"})
    EXPECT_NE(env.find(line), std::string::npos) << line;
  // For Cv and Ov only the start of the line is checked, up to the "/" after the path and a 0.
  EXPECT_NE(env.find("\tCv:" + folder + "/hillside.acg0/"), std::string::npos);
  EXPECT_NE(env.find("\tOv:" + folder + "/walker.aob0/"), std::string::npos);
}

TEST(Samples, ZqcadDrawsTheSceneWithTheFigureWalking) {
  test::TempFolder out{"zq-samples-preview"};
  std::vector<std::vector<uint32_t>> frames;
  // Four renders at ticks 0, 8, 16 and 24, each decoded and required to be 240×160.
  for (int tick : {0, 8, 16, 24}) {
    const std::string png = out.PathOf("frame" + std::to_string(tick) + ".png");
    const CliResult r = RunZqcad({"preview", Sample("hillside.dpw"), png, "--frame", std::to_string(tick)}, out.Path());
    ASSERT_EQ(r.status, 0) << r.err;
    Bytes file;
    ASSERT_EQ(ReadWholeFile(png, file), ReadResult::Ok);
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(DecodePng(file, w, h, pixels));
    ASSERT_EQ(w, 240);
    ASSERT_EQ(h, 160);
    frames.push_back(pixels);
  }
  const std::vector<uint32_t>& p = frames[0];
  // Pixels are row-major, and the mask keeps only the low 24 colour bits.
  const auto at = [&p](int x, int y) { return p[size_t(y * 240 + x)] & 0xFFFFFF; };
  std::set<uint32_t> colours(p.begin(), p.end());
  EXPECT_GT(colours.size(), 40u) << "a picture, not a blank screen";
  // The sky darkens upwards, the sun is bright, the ground is green over brown.
  const auto brightness = [](uint32_t c) { return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF); };
  // (4,2) lies above (4,70) in the same column, so a darker top shows the gradient. (184,40) must
  // be brighter than (4,70), and (20,123) and (20,140) must differ.
  EXPECT_LT(brightness(at(4, 2)), brightness(at(4, 70)));
  EXPECT_GT(brightness(at(184, 40)), brightness(at(4, 70)));
  EXPECT_NE(at(20, 123), at(20, 140));
  // Only the figure moves: the frames differ from one another, and only in its area.
  for (size_t a = 0; a < frames.size(); ++a)
    for (size_t b = a + 1; b < frames.size(); ++b) {
      int inside = 0, outside = 0;
      for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 240; ++x)
          if (frames[a][size_t(y * 240 + x)] != frames[b][size_t(y * 240 + x)])
            ++(x >= 112 && x < 128 && y >= 88 && y < 120 ? inside : outside);
      EXPECT_GT(inside, 4) << a << " " << b;
      EXPECT_EQ(outside, 0) << a << " " << b;
    }
}
