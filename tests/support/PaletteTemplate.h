#pragma once
// The palette documents' template as the application registers it, for tests that keep
// palette documents in a palette bar of their own.
namespace zq::test {

constexpr int kPaletteTemplateId = 196;
constexpr const char* kPaletteDocString =
    "ZQ-YMP-CHARACTER\nPalette\nPalette\nPaletteFile (*.dcl)\n.dcl\nZQ-YMP-CAD.DCL\nZQ-YMP-CAD DCL";

}  // namespace zq::test
