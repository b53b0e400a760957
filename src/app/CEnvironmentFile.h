#pragma once
// The ".env" working set: the open character, screen and OBJ documents, the preview settings
// and where each editor window stood, as five groups of tab-indented "Xx:value" lines.
// Writing, scanning and the view-list lookup are plain text work; the application opens the
// documents and applies the values.
#include <string>
#include <vector>

#include "framework/CPlacement.h"
#include "preview/PreviewSettings.h"

namespace zq {

class CEnvironmentFile {
public:
  // Larger files are no working set; they are refused before they are read.
  static constexpr size_t kMaxBytes = 4u << 20;

  // One editor window of an open document: its document's path, its position in the
  // document's list of views and its fourteen numbers.
  struct ViewLine {
    std::string path;
    int index = 0;
    CPlacement placement;
  };
  struct Content {
    std::vector<std::string> characters, screens, objs;
    PreviewSettings preview;
    std::vector<ViewLine> characterViews, screenViews, objViews;
  };
  // A key the reader acts on ("Cf", "Wd", "C0", ...) and its value, in file order.
  struct Entry {
    std::string key;
    std::string value;
  };

  // The whole file: the five groups in their order, "\n" line ends.
  static std::string Write(const Content& content);
  // The scan of the reader: a "Gr:" line is passed over, a known three-character key takes
  // the rest of its line (a "\r" before the line feed dropped), anything else is passed over
  // one character at a time. The view list is left to ViewPlacement.
  static std::vector<Entry> Scan(const std::string& data);
  // The first view-list line of `key` ("Cv:", "Sv:", "Ov:") whose document path is `path`
  // (whatever its view number); false when there is none or its numbers are incomplete.
  static bool ViewPlacement(const std::string& data, const std::string& key, const std::string& path, CPlacement& out);
  // Reads a file for Scan: refused (with a message naming the file) when it is larger than
  // kMaxBytes or holds a NUL byte. `missing` tells a file that does not exist.
  static bool ReadData(const std::string& path, std::string& data, bool& missing, std::string& error);
};

}  // namespace zq
