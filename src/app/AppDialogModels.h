#pragma once
// Every dialog model the application can ask the platform to run. The window layer must have a
// window for each; a model added here without one fails the window layer's tests.
#include "app/CNewTypeDlg.h"
#include "app/COptionSheet.h"
#include "app/CPrintSettingDlg.h"
#include "chardata/CBmpImportDlg.h"
#include "chardata/CCgxImportDlg.h"
#include "charedit/CNewCharacterDlg.h"
#include "charedit/CPropertyDlg.h"
#include "charedit/CRotateAngleDlg.h"
#include "framework/CDialogModel.h"
#include "obj/CObjCharChangeDlg.h"
#include "obj/CObjImportDlg.h"
#include "obj/CObjPropertiesDlg.h"
#include "obj/CObjRenumberDlg.h"
#include "palette/CColImportDlg.h"
#include "palette/CColorHSVDlg.h"
#include "palette/CPaletteListEditDlg.h"
#include "preview/CTargetChoiceDlg.h"
#include "screen/CScrImportDlg.h"
#include "screen/CScrPropertyDlg.h"

namespace zq {

using AppDialogModels = DialogModelList<CNewTypeDlg, CNewCharacterDlg, CPropertyDlg, CRotateAngleDlg, CBmpImportDlg,
                                        CCgxImportDlg, CColImportDlg, CColorHSVDlg, CPaletteListEditDlg, CScrImportDlg,
                                        CScrPropertyDlg, CObjPropertiesDlg, CObjRenumberDlg, CObjCharChangeDlg,
                                        CObjImportDlg, CTargetChoiceDlg, COptionSheet, CPrintSettingDlg>;

}  // namespace zq
