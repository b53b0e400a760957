#pragma once
// The preview project: the one windowless document that says what the target shows (which
// files feed the backgrounds and the OBJ layer, where their data lies in video memory, the
// palettes, the display settings) and the rows of its ".dpw" file.
#include <cstdint>
#include <string>

#include "preview/CExtDoc.h"
#include "preview/CPreviewRows.h"
#include "preview/IPreviewProjectHost.h"
#include "preview/PreviewSettings.h"

namespace zq {

class CPreviewProjectDoc : public CExtDoc {
public:
  static constexpr const char* kFileName = "ZQ-ZTR-CAD.DPW";
  static constexpr const char* kNewName = "ZQ-ZTR-CAD.ENV";
  // Refresh flags of the preview bar.
  enum : int {
    kNotifyDocuments = 1 << 0,
    kNotifyWorkDir = 1 << 1,
    kNotifyValues = 1 << 2,
    kNotifyObjLists = 1 << 6,
    kNotifyEnvFile = 1 << 7,
    kNotifyAll = 0xFF,
  };

  explicit CPreviewProjectDoc(IPreviewProjectHost& host = NeutralPreviewProjectHost());

  // The bar the project refreshes (the neutral one until the window system has made it).
  void SetBar(IPreviewBar* bar) { m_bar = bar ? bar : &NeutralPreviewBar(); }

  PreviewSettings& Settings() { return m_settings; }
  const PreviewSettings& Settings() const { return m_settings; }
  CPreviewRows& Rows() { return m_rows; }
  const CPreviewRows& Rows() const { return m_rows; }

  // Every field back to its reset value; the drive and directory from the process; no rows.
  void Reset();

  // ---- sources (slot numbers out of range change nothing)
  void SetCharacterSource(int bank, const std::string& path, bool notify);
  void SetScreenSource(int n, const std::string& path, bool notify);
  void SetObjSource(int slot, const std::string& path, bool notify);
  // Banks 0 and 1 only; "" for any other number.
  std::string GetCharacterSource(int bank) const;

  // ---- palettes: 0 BG, 1 OBJ
  void SetPaletteSource(int which, const std::string& path);
  const std::string& GetBgPalettePath() const { return m_settings.bgPalette; }
  const std::string& GetObjPalettePath() const { return m_settings.objPalette; }
  // BG for 0 and negative numbers, OBJ otherwise.
  const std::string& GetPalettePath(int n) const { return n <= 0 ? GetBgPalettePath() : GetObjPalettePath(); }

  // Every source of the kind (character, screen or OBJ) equal to the old path takes the new.
  void Rename(PreviewSourceKind kind, const std::string& oldPath, const std::string& newPath);
  // A palette path that names no palette takes the current palette's path.
  void EnsurePalettes(bool notify);
  // Clears every source and palette path that is empty or names no open document; true when
  // all were valid.
  bool ValidateSources(bool notify);
  // A relative path resolved against the working directory; an absolute one as it is.
  std::string MakeFullPath(const std::string& path) const;

  // ---- the application
  // The masked sources into the application's paths (bits 13 and 14: the palettes), then the
  // transfer of those slots.
  void CopyToApplication(uint32_t mask);
  // All thirteen sources, the environment file and both palettes into the application.
  void CopyAllToApplication();
  void InitialiseFromApplication();
  // Clears palette paths that name no palette (bit 0, with a main window), then refreshes the
  // bar with the flags.
  void Notify(int flags);

  // ---- the framework: the ".dpw" rows
  // A new project: "ZQ-ZTR-CAD.ENV" in the program's folder, taken from the application.
  bool OnNewDocument() override;
  // Reads the rows; the settings keep their values. False, after a message, leaves the rows.
  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override;

private:
  void SetSource(int slot, const std::string& path, bool notify);

  IPreviewProjectHost* m_host;
  IPreviewBar* m_bar = &NeutralPreviewBar();
  PreviewSettings m_settings;
  CPreviewRows m_rows;
};

}  // namespace zq
