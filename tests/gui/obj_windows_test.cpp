// The OBJ dialog windows on the offscreen platform: their controls show and drive their models,
// with the models' fixed texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "../obj/ObjTestSupport.h"
#include "gui/CObjCharChangeWindow.h"
#include "gui/CObjImportWindow.h"
#include "gui/CObjPropertiesWindow.h"
#include "gui/CObjRenumberWindow.h"
#include "gui/DialogFactory.h"
#include "obj/CObjCharChangeDlg.h"
#include "obj/CObjImportDlg.h"
#include "obj/CObjPropertiesDlg.h"
#include "obj/CObjRenumberDlg.h"
#include "support/TempFolder.h"

// Readable failures for Qt strings and lists.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// These overloads let gtest print Qt strings and string lists as readable text in failure
// messages.
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '{' << l.join(", ").toStdString() << '}'; }

using namespace zq;
using namespace zq::test;

namespace {

// Collects every QLabel below the widget, nested ones included, in findChildren order. The tests
// compare whole lists, so any extra label makes those checks fail.
QStringList Labels(const QWidget& w) {
  QStringList out;
  for (const QLabel* l : w.findChildren<QLabel*>()) out << l->text();
  return out;
}

// Covers every button kind (push, check and radio). It is used with contains, so the order does
// not matter.
QStringList ButtonTexts(const QWidget& w) {
  QStringList out;
  for (const QAbstractButton* b : w.findChildren<QAbstractButton*>()) out << b->text();
  return out;
}

QStringList Items(const QComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

QStringList Items(const QListWidget* l) {
  QStringList out;
  for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
  return out;
}

// Selects the old text first so the typed keys replace it. keyClicks sends real key events, so the
// window's edit handlers reach the model just as they would for a user typing.
void Type(QLineEdit* field, const QString& text) {
  field->selectAll();
  QTest::keyClicks(field, text);
}

// The fixture holds a scripted platform that answers file prompts and confirmations from queues
// and records messages, a fake link that supplies the document's services, and a temporary folder.
// Member order matters: dir reads folder and doc reads link, so each must stay declared after what
// it reads.
struct ObjWindowTest : ::testing::Test {
  // The document lives in dir/objs, so bank paths are shown relative to that folder. For example,
  // dir/chars/gone.acg is shown as ..\chars\gone.acg.
  ObjWindowTest() { doc.SetPathName(dir + "/objs/a.aob", false); }
  ScopedScriptedPlatform platform;
  FakeObjLink link;
  TempFolder folder;
  std::string dir = folder.Dir().string();
  CObjDoc doc{link.Services()};
};

}  // namespace

// ---- "Properties" -------------------------------------------------------------------------

TEST_F(ObjWindowTest, PropertiesShowsBothBanksAndStoresTheChoice) {
  // This bank file is never created, yet it still becomes the current choice for both banks.
  doc.SetBankPath(0, dir + "/chars/gone.acg");
  CObjPropertiesDlg model(doc, {dir + "/objs/open.acg"});
  CObjPropertiesWindow window(model);
  EXPECT_EQ(window.windowTitle(), "Properties");
  ASSERT_NE(window.findChild<QGroupBox*>(), nullptr);
  EXPECT_EQ(window.findChild<QGroupBox*>()->title(), "Character");
  EXPECT_EQ(Labels(window), (QStringList{"Bank0:", "Bank1:"}));
  for (int bank = 0; bank < 2; ++bank) {
    // The already open bank given to the model comes first. The document's own bank follows, in
    // relative form with backslashes.
    EXPECT_EQ(Items(window.BankList(bank)), (QStringList{"open.acg", "..\\chars\\gone.acg"}));
    EXPECT_EQ(window.BankList(bank)->currentText(), "..\\chars\\gone.acg");
    EXPECT_EQ(window.BrowseButton(bank)->text(), "Browse");
  }

  // Choosing from the list and typing both reach the model.
  window.BankList(0)->setCurrentIndex(0);
  EXPECT_EQ(model.text[0], "open.acg");
  // Typed text reaches the model unchanged, with its forward slashes kept.
  Type(window.BankList(1)->lineEdit(), "../typed.acg");
  EXPECT_EQ(model.text[1], "../typed.acg");

  // "Browse" adds the chosen file, relative, and selects it; a cancelled browse changes nothing.
  platform->QueueFile(dir + "/x/new.acg");
  // The queued file answers the prompt that this click raises. It is added as a third item in
  // relative form, and only bank 1's list changes.
  window.BrowseButton(1)->click();
  EXPECT_EQ(window.BankList(1)->count(), 3);
  EXPECT_EQ(window.BankList(1)->currentText(), "..\\x\\new.acg");
  EXPECT_EQ(window.BankList(0)->currentText(), "open.acg") << "the other bank keeps its choice";
  platform->QueueFile("");
  window.BrowseButton(1)->click();
  EXPECT_EQ(window.BankList(1)->currentText(), "..\\x\\new.acg");

  // OK turns the chosen text back into a full path. ..\x\new.acg, read from dir/objs, gives
  // dir/x/new.acg.
  window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(doc.GetCharacterPath(), dir + "/x/new.acg");
}

// ---- "OBJ Import" -------------------------------------------------------------------------

TEST_F(ObjWindowTest, ImportFillsThePathAndTheRelatedCharacter) {
  // The list shows the model's shown form of this path, which may differ from the path itself,
  // while the item's tooltip keeps the full path.
  const std::string longPath = "/projects/very/deeply/nested/folder/of/characters/main.acg";
  CObjImportDlg model({longPath, "/c/short.acg"});
  CObjImportWindow window(model);
  EXPECT_EQ(window.windowTitle(), "OBJ Import");
  EXPECT_EQ(Labels(window), (QStringList{"OBJ", "Related Character"}));
  EXPECT_EQ(window.BrowseObjButton()->text(), "Browse");
  EXPECT_EQ(window.BrowseCharacterButton()->text(), "Browse");
  QComboBox* list = window.CharacterList();
  EXPECT_EQ(Items(list), (QStringList{QString::fromStdString(model.Characters()[0].shown), "/c/short.acg"}));
  EXPECT_EQ(list->itemData(0, Qt::ToolTipRole).toString().toStdString(), longPath);
  EXPECT_EQ(list->currentIndex(), 0);

  // Changing the current index alone updates the model's selected character.
  list->setCurrentIndex(1);
  EXPECT_EQ(model.SelectedCharacter(), "/c/short.acg");
  Type(window.ObjField(), "/typed/in.obj");
  EXPECT_EQ(model.objPath, "/typed/in.obj");

  platform->QueueFile("/x/browsed.obj");
  window.BrowseObjButton()->click();
  EXPECT_EQ(window.ObjField()->text(), "/x/browsed.obj");
  // A browsed character file is appended as item 2 and becomes both the current item and the
  // model's choice.
  platform->QueueFile("/x/other.dcg");
  window.BrowseCharacterButton()->click();
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(list->currentIndex(), 2);
  EXPECT_EQ(model.SelectedCharacter(), "/x/other.dcg");
}

// Runs the window through the dialog registry, once answered with OK and once with Cancel. The
// zero-delay timer fires inside the modal loop, finds the window as the active modal widget, types
// a path and presses the button, and the run maps the result to IDOK or IDCANCEL.
TEST_F(ObjWindowTest, ImportRunsModallyThroughTheRegistry) {
  for (bool ok : {true, false}) {
    CObjImportDlg model({"/c/a.acg"});
    QTimer::singleShot(0, [ok] {
      auto* window = qobject_cast<CObjImportWindow*>(QApplication::activeModalWidget());
      ASSERT_NE(window, nullptr);
      Type(window->ObjField(), "/in/data.obj");
      window->findChild<QDialogButtonBox*>()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(RunDialogWindow(model, nullptr), ok ? IDOK : IDCANCEL);
    // The typed path stays in the model even when the run is cancelled.
    EXPECT_EQ(model.objPath, "/in/data.obj");
    EXPECT_EQ(model.SelectedCharacter(), "/c/a.acg");
  }
}

// ---- "CharacterNumberChange" --------------------------------------------------------------

struct RenumberWindowTest : ObjWindowTest {
  // This body runs after model and window are built, because members are initialised before the
  // constructor body. The three sequences therefore appear only after both exist.
  RenumberWindowTest() { FillSequences(doc, 3); }
  // The model gets the open documents, the current one and the folder. The document is listed
  // relative to dir, as objs\a.aob.
  CObjRenumberDlg model{{&doc}, &doc, dir};
  CObjRenumberWindow window{model};

  // Picks the bank, types first, last and destination, then presses "set", the same way a user
  // builds one rule.
  void SetRule(int bank, const char* a, const char* b, const char* c) {
    window.BankList()->setCurrentIndex(bank);
    Type(window.RuleField(0), a);
    Type(window.RuleField(1), b);
    Type(window.RuleField(2), c);
    window.Button("set")->click();
  }
};

TEST_F(RenumberWindowTest, OpensWithTheModelsFieldsAndTexts) {
  EXPECT_EQ(window.windowTitle(), "CharacterNumberChange");
  EXPECT_EQ(Items(window.DocumentList()), QStringList{"objs\\a.aob"});
  EXPECT_EQ(window.DocumentList()->currentIndex(), 0);
  EXPECT_TRUE(Labels(window).contains("DOB file:"));
  for (const char* text : {"ALL", "set", "delete", "clear", CObjRenumberDlg::kApplyLabel, CObjRenumberDlg::kCloseLabel})
    EXPECT_TRUE(ButtonTexts(window).contains(text)) << text;
  EXPECT_EQ(Items(window.BankList()), (QStringList{"Bank0", "Bank1"}));
  EXPECT_EQ(window.BankList()->currentIndex(), 0);
  // A fresh rule line holds 0, ff and 0.
  EXPECT_EQ(window.RuleField(0)->text(), "0");
  EXPECT_EQ(window.RuleField(1)->text(), "ff");
  EXPECT_EQ(window.RuleField(2)->text(), "0");
  EXPECT_TRUE(window.AllButton()->isChecked());
  // The range fields stay disabled while ALL is checked.
  EXPECT_FALSE(window.RangeField(0)->isEnabled());

  // Checking the range button clears model.all and enables both range fields.
  window.RangeButton()->setChecked(true);
  EXPECT_FALSE(model.all);
  EXPECT_TRUE(window.RangeField(1)->isEnabled());
  Type(window.RangeField(0), "1");
  Type(window.RangeField(1), "2");
  EXPECT_EQ(model.rangeFirst, "1");
  EXPECT_EQ(model.rangeLast, "2");
}

TEST_F(RenumberWindowTest, RulesAreSetChosenFromHistoryDeletedAndCleared) {
  SetRule(0, "10", "1f", "40");
  // The destination end is derived: 40 + (1f − 10) = 4f. The same line also goes into the history.
  EXPECT_EQ(Items(window.RuleList()), QStringList{"Bank0: 10 ～ 1f -> 40 ～ 4f"});
  EXPECT_EQ(Items(window.HistoryList()), QStringList{"Bank0: 10 ～ 1f -> 40 ～ 4f"});
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(window.RuleField(i)->text().isEmpty()) << i;

  // An invalid rule is refused with the message and leaves the lists and fields alone.
  SetRule(1, "100", "100", "0");
  // The refusal is shown through the platform's message box. The fields keep the typed values, so
  // they can be corrected.
  EXPECT_EQ(platform->LastMessage(), "不正な値です。");
  EXPECT_EQ(window.RuleList()->count(), 1);
  EXPECT_EQ(window.RuleField(0)->text(), "100");

  SetRule(1, "2", "3", "a");
  // 2 ～ 3 → a ends at a + (3 − 2) = b. The newest history line comes first.
  EXPECT_EQ(Items(window.HistoryList()), (QStringList{"Bank1: 2 ～ 3 -> a ～ b", "Bank0: 10 ～ 1f -> 40 ～ 4f"}));

  // A history line goes back into the rule line, again after the line was changed.
  QListWidget* history = window.HistoryList();
  // Clicking row 1, the older Bank0 rule, loads its bank and values back into the rule line.
  QTest::mouseClick(history->viewport(), Qt::LeftButton, {}, history->visualItemRect(history->item(1)).center());
  EXPECT_EQ(window.BankList()->currentIndex(), 0);
  EXPECT_EQ(window.RuleField(0)->text(), "10");
  EXPECT_EQ(window.RuleField(2)->text(), "40");
  Type(window.RuleField(0), "77");
  // Clicking the same row again after an edit reloads it, and the model's first value follows.
  QTest::mouseClick(history->viewport(), Qt::LeftButton, {}, history->visualItemRect(history->item(1)).center());
  EXPECT_EQ(window.RuleField(0)->text(), "10");
  EXPECT_EQ(model.firstText, "10");

  window.RuleList()->setCurrentRow(0);
  // Only the selected rule row is deleted.
  window.Button("delete")->click();
  EXPECT_EQ(Items(window.RuleList()), QStringList{"Bank1: 2 ～ 3 -> a ～ b"});
  // Clear empties the rule list but leaves the history alone.
  window.Button("clear")->click();
  EXPECT_EQ(window.RuleList()->count(), 0);
  EXPECT_EQ(window.HistoryList()->count(), 2) << "the history stays";
}

TEST_F(RenumberWindowTest, ApplyAsksThenRenumbersTheChosenRange) {
  // The rule moves characters 0 to 2 on bank 0 to 10 to 12. The range 1..1 limits the change to
  // sequence 1.
  SetRule(0, "0", "2", "10");
  window.RangeButton()->setChecked(true);
  Type(window.RangeField(0), "1");
  Type(window.RangeField(1), "1");

  // The confirmation is answered with Cancel first, so nothing changes.
  platform->QueueAnswer(IDCANCEL);
  window.Button(CObjRenumberDlg::kApplyLabel)->click();
  EXPECT_EQ(doc.Sequence(1)[0].charNo, 1);

  platform->QueueAnswer(IDOK);
  window.Button(CObjRenumberDlg::kApplyLabel)->click();
  EXPECT_EQ(platform->Messages().back().text, "Is it OK to change it?");
  EXPECT_EQ(doc.Sequence(0)[0].charNo, 0);
  // 1 lies in 0..2 and moves to 0x10 + (1 − 0) = 0x11. Sequences 0 and 2 are outside the range
  // 1..1 and keep their numbers.
  EXPECT_EQ(doc.Sequence(1)[0].charNo, 0x11);
  EXPECT_EQ(doc.Sequence(2)[0].charNo, 2);

  // The window is shown first, so that closing it can be seen to hide it with a Rejected result.
  window.show();
  window.Button(CObjRenumberDlg::kCloseLabel)->click();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.result(), QDialog::Rejected);
}

// ---- "CHARACTER CHANGE" -------------------------------------------------------------------

TEST_F(ObjWindowTest, CharChangeSwitchesFieldsAndConverts) {
  FillSequences(doc, 3);
  // Only sequence 1 gets the three-digit number, so the conversion can be seen there.
  doc.Sequence(1)[0].charNo = 0x1A5;
  CObjCharChangeDlg model({&doc}, &doc);
  CObjCharChangeWindow window(model);
  EXPECT_EQ(window.windowTitle(), "CHARACTER CHANGE");
  EXPECT_EQ(Items(window.DocumentList()), QStringList{QString::fromStdString(doc.GetPathName())});
  EXPECT_TRUE(Labels(window).contains("DOB file:"));
  EXPECT_TRUE(Labels(window).contains("X Move"));
  EXPECT_TRUE(Labels(window).contains("Y Move"));
  EXPECT_EQ(window.ObjNumberSwitch()->text(), "OBJ Number");
  EXPECT_EQ(window.BankSwitch()->text(), "Bank");
  EXPECT_EQ(window.MoveSwitch()->text(), "OBJ Move");
  EXPECT_EQ(window.ConvertButton()->text(), "Convert");
  EXPECT_EQ(window.CloseButton()->text(), "Close");
  EXPECT_EQ(window.NumberField(0)->text(), "0");
  EXPECT_EQ(window.NumberField(1)->text(), "255");
  EXPECT_EQ(Items(window.BankList()), (QStringList{"Bank0", "Bank1"}));

  // Each switch is off at the start and enables only its own fields.
  struct Switch {
    QCheckBox* box;
    std::vector<QWidget*> fields;
    // A pointer to the model's flag lets one loop check that each checkbox sets its own flag.
    bool CObjCharChangeDlg::*on;
  } switches[] = {{window.ObjNumberSwitch(),
                   {window.NumberField(0), window.NumberField(1)},
                   &CObjCharChangeDlg::objNumberOn},
                  {window.BankSwitch(), {window.BankList()}, &CObjCharChangeDlg::bankOn},
                  {window.MoveSwitch(), {window.MoveField(0), window.MoveField(1)}, &CObjCharChangeDlg::moveOn}};
  // The switches are turned on in order and left on.
  for (const Switch& s : switches) {
    EXPECT_FALSE(s.box->isChecked());
    for (QWidget* f : s.fields) EXPECT_FALSE(f->isEnabled()) << s.box->text().toStdString();
    s.box->setChecked(true);
    EXPECT_TRUE(model.*s.on);
    for (QWidget* f : s.fields) EXPECT_TRUE(f->isEnabled()) << s.box->text().toStdString();
  }

  // A bad range is reported by the model and changes nothing.
  Type(window.NumberField(0), "2");
  // A first number of 2 above a last number of 1 is refused with the model's message, and the
  // entry keeps 0x1A5.
  Type(window.NumberField(1), "1");
  platform->QueueAnswer(IDOK);
  window.ConvertButton()->click();
  EXPECT_EQ(platform->LastMessage(), "The value for object number is illegal.");
  EXPECT_EQ(doc.Sequence(1)[0].charNo, 0x1A5);

  Type(window.NumberField(0), "1");
  // The last number is written in hex form. Both numbers still mean 1, so only sequence 1 is
  // converted.
  Type(window.NumberField(1), "0x1");
  window.BankList()->setCurrentIndex(0);
  Type(window.MoveField(0), "-8");
  Type(window.MoveField(1), "4");
  platform->QueueAnswer(IDOK);
  window.ConvertButton()->click();
  // With Bank0 chosen, 0x1A5 becomes 0xA5. The moves of −8 and 4 are set as x and y.
  EXPECT_EQ(doc.Sequence(1)[0].charNo, 0xA5);
  EXPECT_EQ(doc.Sequence(1)[0].x, -8);
  EXPECT_EQ(doc.Sequence(1)[0].y, 4);
  // Sequence 2 is outside the range 1..1, so its position stays 0.
  EXPECT_EQ(doc.Sequence(2)[0].x, 0);

  // The bank list and the switches write straight to the model. Unchecking a switch disables its
  // fields again.
  window.BankList()->setCurrentIndex(1);
  EXPECT_EQ(model.bank, 1);
  window.MoveSwitch()->setChecked(false);
  EXPECT_FALSE(model.moveOn);
  EXPECT_FALSE(window.MoveField(0)->isEnabled());
}
