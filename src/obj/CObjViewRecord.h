#pragma once
// Where an OBJ editor window was and how it was zoomed: the fourteen-number record kept per
// document path in the environment file ("Ov:") or the settings ("%s:ObjViewPos%d"), and the
// size new OBJ windows take from the last one closed.
#include <string>

#include "framework/CPlacement.h"

namespace zq {

class CSettingsStore;

class CObjViewRecord {
public:
  static constexpr const char* kSection = "Document";
  static constexpr int kTreePaneWidth = 210;

  // "%s:ObjViewPos%d".
  static std::string RegistryName(const std::string& documentPath, int index);
  // With the entry list shown, the right edge is stored 210 smaller.
  static void Store(CSettingsStore& settings, const std::string& documentPath, int index, CPlacement placement,
                    bool treeShown);
  static bool Load(const CSettingsStore& settings, const std::string& documentPath, int index, CPlacement& out);

  // An "En:Viewlist {" line ("\tOv:" + path, the view number, "/" and the numbers).
  static std::string EnvironmentLine(const std::string& documentPath, int index, const CPlacement& placement);
  // True when the line is this document's record (the view number is not compared).
  static bool MatchEnvironmentLine(const std::string& line, const std::string& documentPath, CPlacement& out);

  // The values kept for new OBJ windows when a frame closes: zoom and client size in characters.
  struct NewWindowSize {
    int zoom = 5;
    int width = 5;
    int height = 5;
  };
  static NewWindowSize SizeForNewWindows(int frameWidth, int frameHeight, bool treeShown, int zoom);
};

}  // namespace zq
