#pragma once
// The platform services on Qt: message boxes, file dialogs, dialog windows bound to their
// models, the colour chooser, the system clipboard, key state, timers and the settings file.
#include <QObject>
#include <map>
#include <memory>

#include "framework/CSettingsStore.h"
#include "framework/IPlatform.h"

class QTimer;
class QWidget;
class QMimeData;

namespace zq {

class CQtPlatform : public QObject, public IPlatform {
  Q_OBJECT
public:
  explicit CQtPlatform(std::string settingsPath);
  ~CQtPlatform() override;

  void SetDialogParent(QWidget* parent) { m_parent = parent; }

  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override;
  bool FileDialog(const FileDialogRequest& request, std::string& path) override;
  int RunDialog(CDialogModel& model) override;
  bool ChooseColor(uint32_t& colour) override;
  void SetClipboard(const CDataObject& data) override;
  CDataObject GetClipboard() override;
  bool IsKeyDown(int key) override;
  int SetTimer(int milliseconds, std::function<void()> callback) override;
  void KillTimer(int id) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  CSettingsStore& Settings() override { return m_settings; }

  // Conversions between transfers and Qt's mime data.
  static QMimeData* ToMime(const CDataObject& data);
  static CDataObject FromMime(const QMimeData* mime);
  // "Desc (*.a;*.b)|*.a;*.b||" to Qt's "Desc (*.a *.b)" filter list.
  static QString ToQtFilter(const std::string& filter);

private:
  QWidget* m_parent = nullptr;
  CSettingsStore m_settings;
  std::map<int, QTimer*> m_timers;
  // The clipboard as last converted; update rules ask for it often.
  CDataObject m_clipCache;
  bool m_clipValid = false;
  int m_nextTimer = 1;
};

}  // namespace zq
