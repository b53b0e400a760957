#pragma once
// The application font: some captions and prompts are Japanese, and the platform's default
// family often has no glyphs for them (they would show as boxes).
#include <QString>

namespace zq {

// The installed family to fall back to for Japanese text; empty when there is none.
QString JapaneseFallbackFamily();
// Adds that family behind the application font's own families; false when there is none.
bool UseJapaneseFallbackFont();

}  // namespace zq
