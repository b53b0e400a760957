#pragma once
// The application as the OBJ windows see it: the editor frames' and views' host, and the host
// of the animation and thumbnail windows. Each passes its requests on to the application; they
// are apart because the two roles answer "Options" with different values.
#include <string>
#include <vector>

#include "obj/IAnimeViewHost.h"
#include "obj/IObjListHost.h"
#include "obj/IObjViewHost.h"

namespace zq {

class CCadApp;

class CObjEditorHost : public IObjViewHost {
public:
  explicit CObjEditorHost(CCadApp& app) : m_app(app) {}

  int CurrentTool() override;
  void SelectTool(int toolId) override;
  int CurrentPalette() override;
  ObjViewOptions Options() override;
  void TogglePaletteBar() override;
  void TogglePreviewBar() override;
  void ShowAnimationWindow(CObjDoc& doc) override;
  void OpenAnimationFrame(CObjDoc& doc) override;
  void OpenEditorFrame(CObjDoc& doc) override;
  void ActivateFrame(CFrameWnd& frame) override;
  void EditorActivated(CObjDoc& doc) override;
  void CloseFrameLater(CFrameWnd& frame) override;
  void SetStatusText(const std::string& text) override;
  int TrackContextMenu(CView& view, const std::vector<CMenuSpec>& items, CPoint client) override;
  bool StoredViewPlacement(const std::string& path, int viewIndex, CPlacement& out) override;
  bool NewWindowSize(CObjViewRecord::NewWindowSize& out) override;
  void ViewClosing(const std::string& path, int viewIndex, const CPlacement& placement, bool treeShown,
                   const CObjViewRecord::NewWindowSize& size) override;

private:
  CCadApp& m_app;
};

class CAnimeWindowHost : public IAnimeViewHost, public IObjListHost {
public:
  explicit CAnimeWindowHost(CCadApp& app) : m_app(app) {}

  AnimeOptions Options() const override;
  void OpenObjEditor(CObjDoc& doc) override;
  void TogglePaletteBar() override;
  void TogglePreviewBar() override;
  void ShowContextMenu(CView* view, const std::vector<CMenuSpec>& items, CPoint client) override;
  std::vector<std::string> OpenCharacterPaths() override;
  void CloseFrameLater(CFrameWnd* frame) override;
  int FirstEditorSequence(CObjDoc& doc) override;
  void SwitchFirstEditor(CObjDoc& doc, int sequence) override;

private:
  CCadApp& m_app;
};

}  // namespace zq
