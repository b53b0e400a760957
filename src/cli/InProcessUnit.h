#pragma once
// A development unit inside zqcad: the library's twelve entry points over one console in this
// process, so a preview is built exactly as a unit builds it, without any unit running.
#include "console/CConsole.h"

namespace zq::cli {

class InProcessUnit {
public:
  // The entry points reach this unit while it lives; one at a time.
  InProcessUnit();
  ~InProcessUnit();
  InProcessUnit(const InProcessUnit&) = delete;
  InProcessUnit& operator=(const InProcessUnit&) = delete;

  console::CConsole& Console() { return m_console; }
  // The entry point of that name, for CTargetLink's built-in library; null for other names.
  static void* EntryPoint(const char* name);

private:
  console::CConsole m_console;
};

}  // namespace zq::cli
