#pragma once
// The character document: one character file held in a working bank, with the path of the
// palette file its characters were drawn with.
#include <memory>
#include <string>

#include "chardata/CCharBank.h"
#include "common/ByteOrder.h"
#include "framework/CDocument.h"

namespace zq {

// Update hints of the character views.
enum CadHint : int {
  kHintRepaintAll = 0,
  kHintCellsChanged = 1,
  kHintPaletteChanged = 4,
  kHintSelectionMoved = 6,
  kHintPaintPending = 7,
  kHintTitle = 9,
};

class CCadDoc : public CDocument {
public:
  CCadDoc();
  ~CCadDoc() override;

  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override;

  // Makes a fresh document of the kind without asking (File New after the kind choice).
  bool CreateNew(int kind);
  // The file's bytes as they would be saved to `path` (bank, then the trailer).
  bool EncodeFile(const std::string& path, Bytes& out);

  CCharBank& Bank() { return *m_bank; }
  const CCharBank& Bank() const { return *m_bank; }
  CCharBank& SnapshotBank() { return *m_snapshot; }
  int Kind() const { return m_kind; }
  bool HasData() const { return m_hasData; }
  bool IsFull8Bit() const { return m_full8Bit; }
  bool IsEightBySixteen() const { return m_eightBySixteen; }
  int Width() const { return 32; }
  int Height() const { return 32; }

  const std::string& GetRelatedPalette() const { return m_relatedPalette; }
  void SetRelatedPalette(const std::string& path) { m_relatedPalette = path; }
  const std::string& SavedRelatedPalette() const { return m_savedRelatedPalette; }
  bool LastSaveResult() const { return m_lastSave; }

  // Character numbers: the cell-to-number rule (one per cell for full 8-bit).
  int CharNumberAt(int column, int row) const;

  // Colours of the bank from the related palette; grey levels until palettes exist.
  void ApplyPalette();

  bool SaveModified() override;

private:
  void CopyToSnapshot();

  std::unique_ptr<CCharBank> m_bank;
  std::unique_ptr<CCharBank> m_snapshot;
  int m_kind = 0;
  bool m_hasData = false;
  bool m_full8Bit = false;
  bool m_eightBySixteen = false;
  std::string m_relatedPalette;
  std::string m_savedRelatedPalette;
  bool m_lastSave = false;
};

}  // namespace zq
