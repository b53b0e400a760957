/*
 * Tests for CAppSettings loading from and saving to a CSettingsStore. An empty store yields the
 * defaults, malformed stored values are corrected as they load, and values written by Save come
 * back unchanged through Load into a fresh object.
 */
#include <gtest/gtest.h>

#include "app/CAppSettings.h"
#include "framework/CSettingsStore.h"

using namespace zq;

TEST(AppSettings, AFreshStoreGivesTheDefaults) {
  CSettingsStore store;
  CAppSettings s;
  s.Load(store);
  EXPECT_EQ(s.tools, 32776);  // Pen
  EXPECT_EQ(s.penSize, 1);
  EXPECT_EQ(s.markMode, 1);
  EXPECT_EQ(s.colorPickMode, 0);
  EXPECT_EQ(s.gridSeting[5], 6);  // dot grid from zoom 6
  EXPECT_EQ(s.viewToolBar[0], 1);
  EXPECT_EQ(s.viewToolBar[1], 0);
}

// Each stored value here is one that Load corrects: zero window entries become 5, an EditToolBar
// of 21 entries instead of 22 makes every button visible, and FixedLayout "0,2,1,7" comes back as
// 1, 2, 0.
TEST(AppSettings, ReadFixUps) {
  CSettingsStore store;
  store.WriteString("Settings", "DefaultObjWindow", "0,0,0,1,1");
  store.WriteString("Settings", "EditToolBar", "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");  // 21
  store.WriteString("Settings", "FixedLayout", "0,2,1,7");
  store.WriteInt("Settings", "AutoPreview", 1);
  CAppSettings s;
  s.Load(store);
  EXPECT_EQ(s.defaultObjWindow[0], 5);
  EXPECT_EQ(s.defaultObjWindow[3], 5);
  EXPECT_EQ(s.defaultObjWindow[4], 5);
  for (int v : s.editToolBar) EXPECT_EQ(v, 1);  // not exactly 22: all visible
  EXPECT_EQ(s.fixedLayout[0], 1);
  EXPECT_EQ(s.fixedLayout[1], 2);
  EXPECT_EQ(s.fixedLayout[2], 0);
  EXPECT_EQ(s.autoPreview, 1);
}

TEST(AppSettings, SaveAndLoadRoundTrip) {
  CSettingsStore store;
  CAppSettings a;
  a.tools = 32781;
  a.penSize = 4;
  a.charFileBank[2] = "/w/a.acg";
  a.printer[20] = 7;
  a.Save(store);
  // Save writes the whole group, so the untouched character window entry appears in its default
  // form "3,0,0,16,16".
  EXPECT_EQ(store.GetString("Settings", "DefaultChrWindow"), "3,0,0,16,16");
  CAppSettings b;
  b.Load(store);
  EXPECT_EQ(b.tools, 32781);
  EXPECT_EQ(b.penSize, 4);
  EXPECT_EQ(b.charFileBank[2], "/w/a.acg");
  EXPECT_EQ(b.printer[20], 7);
}
