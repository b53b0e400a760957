// Durations the console cannot play never enter a document from a file, so a re-save never
// writes one.
#include <gtest/gtest.h>

#include "ObjTestSupport.h"
#include "obj/CAobFile.h"
#include "obj/CLegacyObjFile.h"
#include "obj/CObjDoc.h"

using namespace zq;
using namespace zq::test;

TEST(DurationClamp, AobFramesOutsideTheRangeAreClampedWhenRead) {
  ScopedScriptedPlatform platform;
  CObjDoc doc;
  doc.InitNew();
  // Frames written by another tool: 0, 128 and 65535 display frames, and one in range.
  doc.Animes()[0].frames = {{0, 0}, {0, 128}, {0, 65535}, {0, 9}};
  Bytes file;
  ASSERT_TRUE(CAobFile::Encode(doc, "", file));
  CAobFile::Content content;
  ASSERT_EQ(CAobFile::Decode(file, content), CAobFile::DecodeResult::Ok);
  ASSERT_EQ(content.animes.size(), 1u);
  std::vector<int> durations;
  for (const AnimeFrame& f : content.animes[0].frames) durations.push_back(f.duration);
  EXPECT_EQ(durations, (std::vector<int>{1, 127, 127, 9}));
}

TEST(DurationClamp, LegacyNegativeDurationsBecomeOne) {
  ScopedScriptedPlatform platform;
  Bytes b(9232, 0);
  b[0] = 0x42;
  b[1] = 0x80;     // one used cell in sequence 0
  b[8192] = 0x90;  // duration -112 as the old tool's signed byte
  b[8193] = 0;
  b[8194] = 0x7F;
  b[8195] = 0;
  CObjDoc doc;
  ASSERT_TRUE(CLegacyObjFile::Decode(doc, b));
  ASSERT_EQ(doc.Animes()[0].FrameCount(), 2);
  EXPECT_EQ(doc.Animes()[0].frames[0].duration, 1);
  EXPECT_EQ(doc.Animes()[0].frames[1].duration, 127);
}
