// The print settings command: the dialog starts from the "Printer" values, OK keeps the
// edited ones (within their ranges), Cancel keeps the old ones.
#include <gtest/gtest.h>

#include "StartedAppTest.h"
#include "app/CPrintSettingDlg.h"

using namespace zq;

namespace {

struct PrintSettingCommand : test::StartedAppTest {
  PrintSettingCommand() : StartedAppTest("zq-print-setting") {}
};

TEST_F(PrintSettingCommand, OkKeepsTheEditedValuesCancelTheOldOnes) {
  EXPECT_TRUE(app->Update(CPrintSettingDlg::kCommand).Enabled());
  struct Case {
    int result;
    int index;
    int value;
    int kept;
  };
  // Screen grid line off; a character size of 0 mm held at 1; a margin beyond the range; a
  // cancelled change.
  for (const Case& c : {Case{IDOK, 7, 0, 0}, Case{IDOK, 18, 0, 1}, Case{IDOK, 13, 99, 50}, Case{IDCANCEL, 17, 9, 5}}) {
    const int before = app->Settings().printer[size_t(c.index)];
    platform->QueueDialog(c.result, [&](CDialogModel& m) {
      auto* dlg = dynamic_cast<CPrintSettingDlg*>(&m);
      ASSERT_NE(dlg, nullptr);
      EXPECT_EQ(dlg->Value(c.index), before);
      dlg->SetValue(c.index, c.value);
    });
    app->Execute(CPrintSettingDlg::kCommand);
    EXPECT_EQ(app->Settings().printer[size_t(c.index)], c.kept) << c.index;
  }
  EXPECT_EQ(app->Settings().printer[0], 10) << "the layout numbers stay";
}

}  // namespace
