// The core bundle: every layer below the GUI edge, linked as one library.
namespace zq {
const char* CoreVersion() { return "ZQ-ZTR-CHARACTER core 0.1"; }
}  // namespace zq
