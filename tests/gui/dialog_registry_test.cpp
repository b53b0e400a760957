// The dialog windows by model type: every model the application runs has a window, a model
// reaches only the window registered for its own type, and each window opens bound to its model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <memory>

#include "../obj/ObjTestSupport.h"
#include "app/AppDialogModels.h"
#include "app/CAppSettings.h"
#include "framework/CScriptedPlatform.h"
#include "gui/CDialogRegistry.h"
#include "gui/DialogFactory.h"
#include "palette/CPaletteBarModel.h"
#include "palette/PaletteSet.h"

using namespace zq;
using namespace zq::test;

namespace {

// A model whose cancel handler counts its calls, so a test can see that a dialog was cancelled.
struct FirstModel : CDialogModel {
  std::string Caption() const override { return "first"; }
  void OnCancel() override { ++cancels; }
  int cancels = 0;
};
struct SecondModel : CDialogModel {
  std::string Caption() const override { return "second"; }
};
// Derived from a registered model but not registered itself.
struct DerivedModel : FirstModel {
  std::string Caption() const override { return "derived"; }
};

}  // namespace

TEST(DialogRegistry, EveryApplicationModelHasAWindow) {
  // Checks at compile time that the model list is non-empty, so an empty missing list below is
  // meaningful.
  static_assert(AppDialogModels::size > 0);
  // Gets the names of the application models with no registered window, joined with spaces for the
  // failure message.
  const std::vector<std::string> missing = MissingDialogWindows();
  std::string names;
  for (const std::string& n : missing) names += n + " ";
  EXPECT_TRUE(missing.empty()) << "no dialog window for: " << names;
}

TEST(DialogRegistry, RunnersReceiveTheirOwnModelByExactType) {
  CDialogRegistry registry;
  FirstModel* seen = nullptr;
  // The runner receives the model and a parent widget; its return value becomes Run's result.
  registry.Register<FirstModel>([&seen](FirstModel& m, QWidget*) {
    seen = &m;
    return IDOK;
  });
  EXPECT_TRUE(registry.Has<FirstModel>());
  EXPECT_FALSE(registry.Has<SecondModel>());

  FirstModel first;
  int result = 0;
  ASSERT_TRUE(registry.Run(first, nullptr, result));
  EXPECT_EQ(result, IDOK);
  // The runner saw the very object that was passed to Run.
  EXPECT_EQ(seen, &first);

  // Neither an unregistered type nor a type derived from a registered one reaches a runner.
  SecondModel second;
  DerivedModel derived;
  seen = nullptr;
  result = 0;
  // When no runner is registered for the model's exact type, Run returns false and leaves result
  // as it was. DerivedModel is turned away even though it derives from FirstModel.
  EXPECT_FALSE(registry.Run(second, nullptr, result));
  EXPECT_FALSE(registry.Run(derived, nullptr, result));
  EXPECT_EQ(seen, nullptr);
  EXPECT_EQ(result, 0);

  // A later registration replaces the earlier one.
  registry.Register<FirstModel>([](FirstModel&, QWidget*) { return IDCANCEL; });
  ASSERT_TRUE(registry.Run(first, nullptr, result));
  EXPECT_EQ(result, IDCANCEL);
}

TEST(DialogRegistry, MissingNamesTheTypesWithoutAWindow) {
  CDialogRegistry registry;
  registry.Register<SecondModel>([](SecondModel&, QWidget*) { return IDOK; });
  // Only the types without a runner are named, in the order of the list, with the anonymous
  // namespace spelled out.
  EXPECT_EQ(registry.Missing(DialogModelList<FirstModel, SecondModel, DerivedModel>{}),
            (std::vector<std::string>{"(anonymous namespace)::FirstModel", "(anonymous namespace)::DerivedModel"}));
  EXPECT_TRUE(registry.Missing(DialogModelList<SecondModel>{}).empty());
  // TypeName gives the namespace-qualified name of a type.
  EXPECT_EQ(CDialogRegistry::TypeName(typeid(CObjImportDlg)), "zq::CObjImportDlg");
}

TEST(DialogRegistry, AModelWithoutAWindowIsCancelledWithAMessage) {
  ScopedScriptedPlatform platform;
  FirstModel model;
  // The zero-delay timer fires while RunDialogWindow waits in the message's modal loop. It checks
  // that the message is titled with the model's caption, then closes it.
  QTimer::singleShot(0, [] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->windowTitle() == "first");
    box->close();
  });
  // A model without a window comes back cancelled, and its OnCancel has run exactly once.
  EXPECT_EQ(RunDialogWindow(model, nullptr), IDCANCEL);
  EXPECT_EQ(model.cancels, 1);
}

// Each application model opens a window titled with its caption; closing it cancels.
TEST(DialogRegistry, EachModelOpensItsOwnWindow) {
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  CObjDoc doc;
  doc.SetPathName("/work/objs/a.aob", false);
  CPaletteBarModel bar;
  PaletteSet colours;
  FillDefaultPalette(colours);
  CAppSettings settings;
  // One maker per application model, each giving its model the arguments its constructor takes.
  const std::vector<std::function<std::unique_ptr<CDialogModel>()>> makers = {
      [] {
        auto m = std::make_unique<CNewTypeDlg>();
        m->choices = {"Character"};
        return m;
      },
      [] { return std::make_unique<CNewCharacterDlg>(); },
      [] { return std::make_unique<CPropertyDlg>(); },
      [] { return std::make_unique<CRotateAngleDlg>(); },
      [] { return std::make_unique<CBmpImportDlg>(); },
      [] { return std::make_unique<CCgxImportDlg>(); },
      [] { return std::make_unique<CColImportDlg>(); },
      [&] { return std::make_unique<CColorHSVDlg>(colours, 0x27, 0x000000, 0xFFFFFF, false, false); },
      [&] { return std::make_unique<CPaletteListEditDlg>(bar); },
      [] { return std::make_unique<CScrImportDlg>(); },
      [] { return std::make_unique<CScrPropertyDlg>(); },
      [&] { return std::make_unique<CObjPropertiesDlg>(doc, std::vector<std::string>{}); },
      [&] { return std::make_unique<CObjRenumberDlg>(std::vector<CObjDoc*>{&doc}, &doc, "/work"); },
      [&] { return std::make_unique<CObjCharChangeDlg>(std::vector<CObjDoc*>{&doc}, &doc); },
      [] { return std::make_unique<CObjImportDlg>(std::vector<std::string>{"/c/a.acg"}); },
      [] {
        return std::make_unique<CTargetChoiceDlg>(std::vector<TargetDeviceId>{{0, 0}, {1, 0}});
      },
      [&] { return std::make_unique<COptionSheet>(settings); },
      [&] { return std::make_unique<CPrintSettingDlg>(settings.printer); },
  };
  // Adding a model to the application list without a case here makes this count fail.
  ASSERT_EQ(makers.size(), AppDialogModels::size) << "one case per application model";
  for (const auto& make : makers) {
    std::unique_ptr<CDialogModel> model = make();
    const QString caption = QString::fromStdString(model->Caption());
    QString shown;
    // The timer fires inside RunDialogWindow's modal loop, before it returns, so shown is still
    // alive when written. Rejecting the dialog ends the loop with IDCANCEL.
    QTimer::singleShot(0, [&shown] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      // A QMessageBox here would be the message shown for a model that has no window.
      EXPECT_EQ(qobject_cast<QMessageBox*>(dlg), nullptr) << "a message in place of the window";
      shown = dlg->windowTitle();
      dlg->reject();
    });
    EXPECT_EQ(RunDialogWindow(*model, nullptr), IDCANCEL) << caption.toStdString();
    EXPECT_EQ(shown.toStdString(), caption.toStdString());
  }
}
