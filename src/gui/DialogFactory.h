#pragma once
// Shows the Qt window bound to a dialog model and returns IDOK or IDCANCEL.
class QWidget;

namespace zq {
class CDialogModel;
int RunDialogWindow(CDialogModel& model, QWidget* parent);
}  // namespace zq
