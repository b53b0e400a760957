#include "framework/IPlatform.h"

#include <cstdio>

#include "framework/CScriptedPlatform.h"

namespace zq {
namespace {
IPlatform* g_platform = nullptr;

// Until a platform is installed, messages go to standard error and every question is
// answered with its cancel button.
CScriptedPlatform& Fallback() {
  static CScriptedPlatform p;
  p.SetEchoToStderr(true);
  return p;
}
}  // namespace

IPlatform& Platform() { return g_platform ? *g_platform : Fallback(); }
void SetPlatform(IPlatform* platform) { g_platform = platform; }

int ShowMessage(const std::string& text, unsigned type) { return Platform().MessageBox(text, kAppCaption, type); }

}  // namespace zq
