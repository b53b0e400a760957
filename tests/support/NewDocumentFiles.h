#pragma once
// Files of new, empty documents written where a test wants them: a 4-bit bank and a 32 x 32
// screen, as File New makes them.
#include <gtest/gtest.h>

#include <string>

#include "charedit/CCadDoc.h"
#include "screen/CScrDoc.h"

namespace zq::test {

inline std::string WriteNewAcg(const std::string& dir, const std::string& name) {
  CCadDoc doc;
  EXPECT_TRUE(doc.CreateNew(2));
  const std::string path = dir + "/" + name;
  EXPECT_TRUE(doc.OnSaveDocument(path));
  return path;
}

inline std::string WriteNewAsc(const std::string& dir, const std::string& name) {
  CScrDoc doc;
  doc.CreateNew();
  const std::string path = dir + "/" + name;
  EXPECT_TRUE(doc.OnSaveDocument(path));
  return path;
}

}  // namespace zq::test
