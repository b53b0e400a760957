#pragma once
// The application's dialog windows: one registered per dialog model type the application runs.
#include <string>
#include <vector>

class QWidget;

namespace zq {
class CDialogModel;
class CDialogRegistry;

// Every window of the application, registered once on first use.
const CDialogRegistry& DialogWindows();
// Shows the Qt window bound to a dialog model and returns IDOK or IDCANCEL.
int RunDialogWindow(CDialogModel& model, QWidget* parent);
// The application's dialog models (AppDialogModels) that have no window; empty when all have one.
std::vector<std::string> MissingDialogWindows();
}  // namespace zq
