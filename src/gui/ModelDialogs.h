#pragma once
// Qt windows of the document dialogs, each bound to its GUI-free model.
class QWidget;

namespace zq {
class CRotateAngleDlg;
class CPrintSettingDlg;
class CPropertyDlg;
class CCgxImportDlg;
class CBmpImportDlg;
class CColImportDlg;
class CScrPropertyDlg;
class CScrImportDlg;

int RunRotateAngleDialog(CRotateAngleDlg& m, QWidget* parent);
int RunPrintSettingDialog(CPrintSettingDlg& m, QWidget* parent);
int RunPropertyDialog(CPropertyDlg& m, QWidget* parent);
int RunCgxImportDialog(CCgxImportDlg& m, QWidget* parent);
int RunBmpImportDialog(CBmpImportDlg& m, QWidget* parent);
int RunColImportDialog(CColImportDlg& m, QWidget* parent);
int RunScrPropertyDialog(CScrPropertyDlg& m, QWidget* parent);
int RunScrImportDialog(CScrImportDlg& m, QWidget* parent);
}  // namespace zq
