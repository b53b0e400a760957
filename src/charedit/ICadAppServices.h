#pragma once
// What the character document asks of the application: the current palette, the running
// number of new documents, and the broadcasts to the other documents. Implemented by CCadApp;
// without one installed every question has a neutral answer.
#include <string>

namespace zq {

class ICadAppServices {
public:
  virtual ~ICadAppServices() = default;
  // Path of the current palette of the palette bar ("" when there is none).
  virtual std::string CurrentPalettePath() { return std::string(); }
  // 1 for the first new character document of a run, then 2, ...
  virtual int NextNewCharacterNumber() { return ++m_newCount; }
  // The set of documents that the preview can use changed.
  virtual void DocumentSetChanged() {}
  // A document's file was renamed by Save As.
  virtual void FileRenamed(const std::string& oldPath, const std::string& newPath) {}

private:
  int m_newCount = 0;
};

ICadAppServices& CadAppServices();
void SetCadAppServices(ICadAppServices* services);

}  // namespace zq
