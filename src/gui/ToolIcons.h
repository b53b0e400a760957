#pragma once
// Small drawn icons for the tool bar commands (the tool bar bitmaps).
#include <QIcon>

namespace zq {
// An icon for a tool bar command; a null icon when the command has none (its text is shown).
QIcon ToolIcon(int id);
}  // namespace zq
