/*
 * Checks that the device-choice dialog lists every device of its model and, when OK is clicked,
 * writes the selected row back to the model. A second run is cancelled, which returns IDCANCEL and
 * leaves the model's choice equal to TargetDeviceId().
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "framework/IPlatform.h"
#include "gui/CTargetChoiceWindow.h"
#include "preview/CTargetChoiceDlg.h"

using namespace zq;

TEST(TargetChoiceWindow, ListsTheDevicesAndReturnsTheChosenOne) {
  CTargetChoiceDlg model({{0, 10}, {1, 11}, {4, 2}});
  CTargetChoiceWindow window(model);
  QListWidget* list = window.DeviceList();
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(2)->text().toStdString(), "4-2: CORVLN  ZQ-ZTR-EMULATOR");
  EXPECT_EQ(window.windowTitle().toStdString(), "どのﾀｰｹﾞｯﾄに接続しますか？");
  list->setCurrentRow(2);
  window.Buttons()->button(QDialogButtonBox::Ok)->click();
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(model.Chosen(), (TargetDeviceId{4, 2}));
}

TEST(TargetChoiceWindow, CancelLeavesNoChoice) {
  CTargetChoiceDlg model({{0, 10}, {1, 11}});
  // The zero-delay timer fires inside the event loop that RunTargetChoiceDialog starts. It selects
  // row 1 and then rejects, so the test also shows that a selection made before cancelling is not
  // handed to the model.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dlg = qobject_cast<CTargetChoiceWindow*>(w); dlg && dlg->isVisible()) {
        dlg->DeviceList()->setCurrentRow(1);
        dlg->reject();
      }
  });
  EXPECT_EQ(RunTargetChoiceDialog(model, nullptr), IDCANCEL);
  EXPECT_EQ(model.Chosen(), TargetDeviceId());
}
