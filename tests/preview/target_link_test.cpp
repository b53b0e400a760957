/*
 * Exercises CTargetLink, which loads the target library from the first candidate path that loads
 * and passes calls on to its entry points. With no library, calls are skipped and return fixed
 * results. A library without the entry points loads but cannot open. With the fake library, Open
 * closes any earlier handle before opening again, and destruction closes the last one, as the
 * fake's call record shows.
 */
#include <gtest/gtest.h>

#include "FakeTarget.h"
#include "preview/CTargetLink.h"

using namespace zq;
using test::FakeTarget;

TEST(TargetLink, WithoutTheLibraryEverythingIsSkipped) {
  // Open's result tells the cases apart: 1 when no library loaded, 2 when the library loaded but
  // opening failed, and 0 on success.
  CTargetLink link(std::vector<std::string>{"/no/such/folder/libzqztr.so"});
  EXPECT_FALSE(link.Loaded());
  TargetDeviceId id{7, 7};
  EXPECT_EQ(link.FindFirst(id), 0u);
  EXPECT_EQ(id, (TargetDeviceId{7, 7}));
  EXPECT_EQ(link.Open(-1, -1), 1);
  uint8_t byte = 0;
  link.Write(&byte, 0, 1);
  link.Go();
  EXPECT_FALSE(link.Read(&byte, 0, 1));
  EXPECT_FALSE(link.SyncRead(&byte, 0, 1));
}

TEST(TargetLink, ALibraryWithoutTheEntryPointsCannotOpen) {
  // Any shared library will do: it has none of the twelve names.
  CTargetLink link(std::vector<std::string>{"/no/such/libzqztr.so", "libm.so.6"});
  ASSERT_TRUE(link.Loaded());
  EXPECT_EQ(link.LoadedPath(), "libm.so.6");
  EXPECT_FALSE(link.HasEntryPoint("ZTROpen"));
  EXPECT_EQ(link.Open(-1, -1), 2);
  EXPECT_FALSE(link.IsOpen());
}

TEST(TargetLink, OpenClosesTheOldHandleAndDestructionClosesTheLast) {
  FakeTarget fake;
  {
    CTargetLink link(std::vector<std::string>{fake.Path()});
    ASSERT_TRUE(link.Loaded());
    // The second Open first closes the handle from the first. The fake hands out 0x51 again, so
    // both ZTRClose calls carry that handle.
    EXPECT_EQ(link.Open(3, 13), 0);
    EXPECT_EQ(link.Handle(), 0x51u);
    EXPECT_EQ(link.Open(-1, -1), 0);
  }
  const auto calls = fake.Calls();
  ASSERT_EQ(fake.Names(), (std::vector<std::string>{"ZTROpen", "ZTRClose", "ZTROpen", "ZTRClose"}));
  EXPECT_EQ(calls[0].first, 3);
  EXPECT_EQ(calls[0].second, 13);
  EXPECT_EQ(calls[1].handle, 0x51u);
  EXPECT_EQ(calls[2].first, -1);
  EXPECT_EQ(calls[3].handle, 0x51u);
}

TEST(TargetLink, ARefusedOpenKeepsNoHandle) {
  FakeTarget fake;
  // After this Reset the fake refuses ZTROpen, so Open returns 2, no handle is kept, and the later
  // Write is not passed on.
  fake.Reset(1, 0);
  CTargetLink link(std::vector<std::string>{fake.Path()});
  EXPECT_EQ(link.Open(-1, -1), 2);
  EXPECT_FALSE(link.IsOpen());
  link.Write("x", 0, 1);  // no device: not passed on
  EXPECT_EQ(fake.Names(), std::vector<std::string>{"ZTROpen"});
}

TEST(TargetLink, ReadsAndWritesReachTheDevice) {
  FakeTarget fake;
  CTargetLink link(std::vector<std::string>{fake.Path()});
  ASSERT_EQ(link.Open(-1, -1), 0);
  uint8_t in[4] = {};
  // Six calls are recorded in order: open, read, synced read, synced write, reset and soft reset.
  EXPECT_TRUE(link.Read(in, 0x06000000, 4));
  EXPECT_EQ(in[3], 0xA5);
  EXPECT_TRUE(link.SyncRead(in, 0x05000000, 2));
  EXPECT_EQ(in[1], 0x5A);
  const uint8_t out[3] = {1, 2, 3};
  link.SyncWrite(out, 0x08E00000, 3);
  link.Reset(1);
  link.SyncSoftReset();
  const auto calls = fake.Calls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[1].address, 0x06000000u);
  EXPECT_EQ(calls[3].bytes, (Bytes{1, 2, 3}));
  EXPECT_EQ(calls[3].address, 0x08E00000u);
  EXPECT_EQ(calls[4].first, 1);
  EXPECT_EQ(calls[5].name, "ZTRSyncSoftReset");
}

TEST(TargetLink, TheProgramFolderComesFirst) {
  // The library in the given folder comes before the bare name, and an empty folder leaves only
  // the bare name.
  EXPECT_EQ(CTargetLink::Candidates("/opt/zq"), (std::vector<std::string>{"/opt/zq/libzqztr.so", "libzqztr.so"}));
  EXPECT_EQ(CTargetLink::Candidates(""), std::vector<std::string>{"libzqztr.so"});
  EXPECT_FALSE(CTargetLink::RunningProgramFolder().empty());
}
