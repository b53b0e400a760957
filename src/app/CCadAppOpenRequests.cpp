// Files handed over by a second copy of the program (start-up step 1), opened here as if they
// had been named on the command line.
#include "app/CCadApp.h"

namespace zq {

int CCadApp::OpenHandedFiles() {
  int opened = 0;
  for (const std::string& path : m_openRequests.TakeRequests())
    if (OpenDocumentFile(path)) ++opened;
  return opened;
}

}  // namespace zq
