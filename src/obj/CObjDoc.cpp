/*
 * Holds an OBJ document: up to kMaxSequences sequences of OBJ entries, a list of animations, and
 * the link to a character file. It also keeps a cache of character images and a per-sequence
 * preview picture built from that cache. Selection, grouping, renumbering and placement commands
 * end with Record, which drops the affected previews, marks the document modified, notifies views
 * and pushes an undo snapshot. RenderInto fetches characters through the character-document
 * service, caches them and composites OBJs onto a canvas. Clipboard and drag methods turn
 * selections into CObjClipboard blocks and place decoded blocks back as new entries.
 */
#include "obj/CObjDoc.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "common/PathRules.h"
#include "common/TextFormat.h"
#include "framework/CCmdTarget.h"
#include "framework/IPlatform.h"
#include "obj/CAobFile.h"
#include "obj/CLegacyObjFile.h"
#include "obj/CObjClipboard.h"
#include "obj/ObjAttrWords.h"
#include "obj/ObjCommandIds.h"

namespace zq {
namespace {

static_assert(std::endian::native == std::endian::little, "the eight-pixel drawing reads bytes little-endian");

// The preview picture's background: the button face with a checker of the button highlight.
constexpr uint32_t kButtonFace = 0xC0C0C0;
constexpr uint32_t kButtonHighlight = 0xFFFFFF;

// Normalizes the rectangle and grows a zero-width or zero-height side by one dot. A click without
// a drag thus still covers a point that entry rectangles can touch.
CRect Widened(CRect r) {
  r.Normalize();
  if (r.right == r.left) ++r.right;
  if (r.bottom == r.top) ++r.bottom;
  return r;
}

// Intersect runs on a copy, so neither argument changes; only whether the rectangles overlap is
// returned.
bool Touches(const CRect& a, const CRect& b) {
  CRect r = a;
  return r.Intersect(b);
}

}  // namespace

CObjDoc::CObjDoc(const ObjServices& services) : m_services(services) { InitNew(); }

// Tells the documents service that the set of open documents has changed.
CObjDoc::~CObjDoc() { m_services.documents->DocumentSetChanged(); }

// ---------------------------------------------------------------------------------------------
// Framework

void CObjDoc::InitNew() {
  // Resets to one empty sequence and one empty animation, mode 1 characters and 2D mapping, with
  // no link and no previews. ResetUndo runs last so its single snapshot records the cleared
  // modified flag.
  m_seqs.assign(1, ObjSequence());
  std::fill(m_open.begin(), m_open.end(), 0);
  m_animes.assign(1, AnimeData());
  m_currentAnime = 0;
  m_charMode = 1;
  m_mapping2D = 1;
  m_link.clear();
  m_savedLink.clear();
  m_previews.clear();
  CDocument::SetModifiedFlag(false);
  ResetUndo();
}

bool CObjDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  InitNew();
  // The number comes from the documents service; number 3, for example, names the document
  // ZQ-ZTR-CAD3.AOB.
  const int number = m_services.documents->NextNewDocumentNumber(IDocumentEvents::kNewObj);
  SetPathName(Format("ZQ-ZTR-CAD%d.AOB", number), false);
  Notify(nullptr, kObjHintTitle);
  m_services.obj->RequestObjUpdate(*this);
  return true;
}

bool CObjDoc::OnOpenDocument(const std::string& path) {
  if (!CAobFile::Open(*this, path)) return false;
  SetHasFile(true);
  return true;
}

bool CObjDoc::OnSaveDocument(const std::string& path) {
  if (!CAobFile::Save(*this, path, GetCharacterPath())) return false;
  // Only a save under the document's own path marks it as having a file; saving a copy elsewhere
  // does not.
  if (PathEqualNoCase(path, GetPathName())) SetHasFile(true);
  return true;
}

void CObjDoc::DeleteContents() {
  // Cached characters belong to the old contents, so the cache is emptied before the reset.
  m_cache.Clear();
  InitNew();
}

void CObjDoc::OnCloseDocument() {
  m_cache.Clear();
  m_previews.clear();
  CDocument::OnCloseDocument();
}

bool CObjDoc::SaveModified() {
  if (IsModified()) {
    m_saved = false;
    // Cancel keeps the document; after Yes or No the related character is asked about too.
    if (!CDocument::SaveModified()) return false;
  }
  // The link question is asked only when the character path differs from the one last saved,
  // compared without regard to case. Yes saves again, No keeps the change unsaved, and Cancel
  // returns false so the document stays open.
  if (PathEqualNoCase(GetCharacterPath(), m_savedLink)) return true;
  int a = ShowMessage(Format("%s\n\n%s", GetPathName().c_str(), kMsgLinkChanged), MB_YESNOCANCEL | MB_ICONQUESTION);
  if (a == IDYES) return DoFileSave();
  return a == IDNO;
}

bool CObjDoc::OnCommand(int id) {
  switch (id) {
    case ID_EDIT_UNDO: Undo(); return true;
    case ID_EDIT_REDO: Redo(); return true;
    case kCmdObjShowList: ShowObjectList(); return true;
    default: return CDocument::OnCommand(id);
  }
}

bool CObjDoc::OnUpdateCommand(CCmdUI& ui) {
  switch (ui.Id()) {
    case ID_EDIT_UNDO: ui.Enable(CanUndo()); return true;
    case ID_EDIT_REDO: ui.Enable(CanRedo()); return true;
    case kCmdObjShowList: ui.Enable(true); return true;
    default: return CDocument::OnUpdateCommand(ui);
  }
}

bool CObjDoc::ReloadFromDisk() {
  std::string path = GetPathName();
  // Nothing to go back to (never saved, or the file has gone): the document stays as it is.
  if (!CheckFileToRevertTo()) return false;
  // The cache and contents are cleared before reading, so a failed read leaves a fresh empty
  // document. In that case the path name is set back so it still names the file.
  m_cache.Clear();
  InitNew();
  bool ok = CAobFile::Open(*this, path);
  if (!ok) SetPathName(path, false);
  m_previews.clear();
  Notify(nullptr, kObjHintSequenceData);
  return ok;
}

void CObjDoc::AdoptLoaded(std::vector<ObjSequence> seqs, std::vector<AnimeData> animes, int mapping2D) {
  // Takes over loaded data with at least one sequence and at most kMaxSequences, cutting off any
  // extra sequences. Every sequence starts closed, and there is at least one animation with the
  // first one current. The mapping flag is reduced to 0 or 1.
  m_seqs = std::move(seqs);
  if (m_seqs.empty()) m_seqs.emplace_back();
  if (int(m_seqs.size()) > kMaxSequences) m_seqs.resize(kMaxSequences);
  std::fill(m_open.begin(), m_open.end(), 0);
  m_animes = std::move(animes);
  if (m_animes.empty()) m_animes.emplace_back();
  m_currentAnime = 0;
  m_mapping2D = mapping2D ? 1 : 0;
  m_previews.clear();
}

// ---------------------------------------------------------------------------------------------
// Sequences and entries

int CObjDoc::AddSequence() {
  // At the limit the user is told and -1 is returned. Otherwise the new sequence is appended
  // closed and its index returned.
  if (SequenceCount() >= kMaxSequences) {
    ShowMessage(kMsgSequenceLimit, MB_OK | MB_ICONINFORMATION);
    return -1;
  }
  m_seqs.emplace_back();
  int n = SequenceCount() - 1;
  m_open[size_t(n)] = 0;
  NotifySeq(nullptr, kObjHintSequenceAdded, n);
  return n;
}

bool CObjDoc::DeleteSequence(int n) {
  if (!HasSequence(n)) return false;
  m_seqs.erase(m_seqs.begin() + n);
  // m_open keeps its length: the flags after n move down one place and a closed flag is added at
  // the end.
  m_open.erase(m_open.begin() + n);
  m_open.push_back(0);
  // Deleting the only sequence leaves a fresh empty one, so the document always has at least one.
  if (m_seqs.empty()) m_seqs.emplace_back();
  // Previews are keyed by sequence index, and the indices shift after erasing, so all previews are
  // dropped.
  m_previews.clear();
  return true;
}

void CObjDoc::SetSequenceOpen(int n, bool open) {
  // The index is checked against kMaxSequences, not the current count, so flags of sequences not
  // yet made can be set.
  if (n >= 0 && n < kMaxSequences) m_open[size_t(n)] = open ? 1 : 0;
}

bool CObjDoc::InsertEntry(int seq, int index, const ObjEntry& entry) {
  if (!HasSequence(seq)) return false;
  ObjSequence& s = Sequence(seq);
  // index may equal count, which appends; a full sequence or an index outside 0..count is refused.
  if (s.Full() || index < 0 || index > s.count) return false;
  // Entries move up one slot starting from the top so none is overwritten. For count 3 and index
  // 1: s[3]=s[2], then s[2]=s[1], then s[1] takes the new entry.
  for (int i = s.count; i > index; --i) s[i] = s[i - 1];
  s[index] = entry;
  ++s.count;
  return true;
}

int CObjDoc::AppendEntry(int seq, const ObjEntry& entry, int dx, int dy) {
  if (!HasSequence(seq) || Sequence(seq).Full()) return -1;
  ObjSequence& s = Sequence(seq);
  ObjEntry e = entry;
  e.x += dx;
  e.y += dy;
  // An appended entry always arrives selected and shifted by dx and dy. The return is its index,
  // or -1 for a missing or full sequence.
  e.selected = 1;
  s[s.count] = e;
  return s.count++;
}

bool CObjDoc::DeleteEntry(int seq, int index) {
  if (!HasSequence(seq)) return false;
  ObjSequence& s = Sequence(seq);
  if (index < 0 || index >= s.count) return false;
  for (int i = index; i + 1 < s.count; ++i) s[i] = s[i + 1];
  // The freed last slot is reset to a default entry.
  s[--s.count] = ObjEntry();
  return true;
}

CRect CObjDoc::BoundingBox(int seq) const {
  // A missing or empty sequence gives an empty rectangle. Otherwise the result is the union of all
  // entry rectangles, seeded from entry 0.
  if (!HasSequence(seq) || Sequence(seq).count == 0) return CRect();
  const ObjSequence& s = Sequence(seq);
  CRect box = s[0].Rect();
  for (const ObjEntry& e : s) {
    CRect r = e.Rect();
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

// ---------------------------------------------------------------------------------------------
// Selection

void CObjDoc::ToggleSelect(int seq, int index, CObjSelection& sel) {
  // Flips one entry's selected flag and keeps sel in step: the index is removed if it was
  // selected, or added with its rectangle if not.
  if (!HasSequence(seq) || index < 0 || index >= Sequence(seq).count) return;
  ObjEntry& e = Sequence(seq)[index];
  if (e.selected) {
    e.selected = 0;
    sel.Remove(index);
  } else {
    e.selected = 1;
    sel.Add(index, e.Rect());
  }
}

int CObjDoc::SelectAtPoint(int seq, CPoint point, CObjSelection& sel) {
  if (!HasSequence(seq)) return -1;
  ObjSequence& s = Sequence(seq);
  int hit = -1;
  // The first hit in entry order wins, which is the topmost OBJ because entry 0 is drawn last.
  for (int i = 0; i < s.count && hit < 0; ++i)
    if (s[i].Rect().PtInRect(point)) hit = i;
  if (hit < 0) return -1;
  int group = s[hit].group;
  // A grouped hit flips every member of its group, each from its own state; an ungrouped hit flips
  // alone. The hit index, or -1, is returned.
  if (group != 0) {
    for (int i = 0; i < s.count; ++i)
      if (s[i].group == group) ToggleSelect(seq, i, sel);
  } else {
    ToggleSelect(seq, hit, sel);
  }
  sel.Sort();
  return hit;
}

bool CObjDoc::SelectInRect(int seq, CRect rect, CObjSelection& sel) {
  if (!HasSequence(seq)) return false;
  rect = Widened(rect);
  ObjSequence& s = Sequence(seq);
  // toggled marks entries already flipped in this pass, so the group step cannot flip one twice.
  std::vector<char> toggled(size_t(s.count), 0);
  bool any = false;
  for (int i = 0; i < s.count; ++i) {
    if (toggled[size_t(i)] || !Touches(s[i].Rect(), rect)) continue;
    any = true;
    ToggleSelect(seq, i, sel);
    toggled[size_t(i)] = 1;
    int group = s[i].group;
    if (group == 0) continue;
    for (int j = 0; j < s.count; ++j) {
      // Other members of a touched entry's group are flipped only if unselected, so this step only
      // ever adds to the selection. With A and B in one group, both selected and only A touched, A
      // is deselected and B stays selected.
      if (j == i || toggled[size_t(j)] || s[j].group != group || s[j].selected) continue;
      ToggleSelect(seq, j, sel);
      toggled[size_t(j)] = 1;
    }
  }
  // Only an actual change is recorded for undo.
  if (any) Record(seq, true);
  sel.Sort();
  return any;
}

void CObjDoc::ClearSelection(int seq, CObjSelection& sel) {
  sel.Clear();
  if (!HasSequence(seq)) return;
  for (ObjEntry& e : Sequence(seq)) e.selected = 0;
}

bool CObjDoc::DeleteSelected(int seq, CObjSelection& sel) {
  if (!HasSequence(seq) || sel.Empty()) return false;
  // sel is emptied first because the indices it holds are invalid once entries shift.
  sel.Clear();
  ObjSequence& s = Sequence(seq);
  // Walking backward means the shift after each deletion cannot skip the next selected entry.
  for (int i = s.count - 1; i >= 0; --i)
    if (s[i].selected) DeleteEntry(seq, i);
  Record(seq, true);
  NotifySeq(nullptr, kObjHintSequenceData, seq);
  return true;
}

bool CObjDoc::PaintPalette(int seq, CRect rect, int palette) {
  if (!HasSequence(seq)) return false;
  rect = Widened(rect);
  ObjSequence& s = Sequence(seq);
  bool any = false;
  for (int i = 0; i < s.count; ++i) {
    ObjEntry& e = s[i];
    // Only unselected entries are painted, and only when their first character cell touches the
    // rectangle. That cell is 8 dots wide and 8 or 16 high by character mode, not the whole OBJ
    // area.
    if (e.selected || !Touches(CRect(e.x, e.y, e.x + 8, e.y + 8 * m_charMode), rect)) continue;
    any = true;
    e.palette = uint8_t(palette & 15);
    if (e.group == 0) continue;
    // The new palette spreads to every member of the entry's group, selected or not.
    for (ObjEntry& other : s)
      if (other.group == e.group && other.palette != e.palette) other.palette = e.palette;
  }
  if (any) Record(seq, true);
  return any;
}

int CObjDoc::SmallestFreeGroup(int seq, int from) const {
  if (!HasSequence(seq)) return from;
  const ObjSequence& s = Sequence(seq);
  // Searches upward from `from`, skipping 0 (no group), for a number no entry uses; with groups 1
  // and 2 in use and from 1 it returns 3.
  for (int g = from;; ++g) {
    if (g == 0) continue;
    bool used = std::any_of(s.begin(), s.end(), [&](const ObjEntry& e) { return e.group == g; });
    if (!used) return g;
  }
}

bool CObjDoc::CanGroup(int seq) const {
  if (!HasSequence(seq)) return false;
  const ObjSequence& s = Sequence(seq);
  // Grouping needs at least two selected entries.
  return std::count_if(s.begin(), s.end(), [](const ObjEntry& e) { return e.selected != 0; }) >= 2;
}

bool CObjDoc::CanGroupCancel(int seq) const {
  if (!HasSequence(seq)) return false;
  const ObjSequence& s = Sequence(seq);
  // Ungrouping needs at least one selected entry that belongs to a group.
  return std::any_of(s.begin(), s.end(), [](const ObjEntry& e) { return e.selected && e.group != 0; });
}

bool CObjDoc::Group(int seq) {
  if (!CanGroup(seq)) return false;
  // All selected entries join one group, the smallest number not yet in use.
  int g = SmallestFreeGroup(seq, 1);
  for (ObjEntry& e : Sequence(seq))
    if (e.selected) e.group = int16_t(g);
  Record(seq, true);
  return true;
}

bool CObjDoc::GroupCancel(int seq) {
  if (!CanGroupCancel(seq)) return false;
  for (ObjEntry& e : Sequence(seq))
    if (e.selected) e.group = 0;
  Record(seq, true);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Character mode and numbering

bool CObjDoc::SetCharMode(int mode) {
  // Mode 2 (8 x 16) needs confirmation and then deletes every entry with an odd character number,
  // walking backward so shifts skip nothing. Any other value sets mode 1 without touching entries.
  if (mode == 2) {
    if (ShowMessage(kMsgEightBySixteen, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return false;
    m_charMode = 2;
    for (int n = 0; n < SequenceCount(); ++n) {
      ObjSequence& s = Sequence(n);
      for (int i = s.count - 1; i >= 0; --i)
        if (s[i].charNo & 1) DeleteEntry(n, i);
    }
  } else {
    m_charMode = 1;
  }
  // Record(-1) snapshots all sequences and drops every preview.
  Record(-1, true);
  m_previews.clear();
  Notify(nullptr, kObjHintSequenceData);
  return true;
}

int CObjDoc::CharacterAt(const ObjEntry& e, int row, int column, int mapping2D) {
  int c = e.charNo;
  // k is 2 for 8-bit characters (colour mode 3), which use two numbers each.
  int k = e.colorMode == 3 ? 2 : 1;
  int w = e.Size().WidthChars();
  // With 2D mapping rows are 32 numbers apart; with 1D they follow on by the OBJ's width. For
  // example, 2D, 16 colours, charNo 30, row 1, column 3 gives 30 + 32 + 3 = 65; since 3 + 30 >= 32
  // the result is 33.
  int n = mapping2D ? c + 32 * row + k * column : c + (row * w + column) * k;
  if (k * column + (c % 32) >= 32) n -= 32;  // an OBJ never leaves its 32-character row
  // Results past 1023 wrap back to the start of the 1024 numbers.
  if (n >= 1024) n -= 1024;
  return n & 1023;
}

// ---------------------------------------------------------------------------------------------
// Links

std::string CObjDoc::GetBankPath(int bank) const {
  // Only banks 0 and 1 exist. While the preview ignores document properties, the preview's own
  // path answers; otherwise both banks report the single link m_link.
  if (bank != 0 && bank != 1) return std::string();
  if (m_services.preview->IgnoreDocumentProperties()) return m_services.preview->PreviewBankPath(bank);
  return m_link;
}

void CObjDoc::SetBankPath(int bank, const std::string& path) {
  if (bank != 0 && bank != 1) return;
  if (m_services.preview->IgnoreDocumentProperties()) {
    m_services.preview->SetPreviewBankPath(bank, path);
    return;
  }
  // A path longer than kMaxLinkLength is ignored and the old link stays.
  if (path.size() <= kMaxLinkLength) m_link = path;
}

// Imported links are cut to 260 characters instead of being refused.
void CObjDoc::SetImportedLink(const std::string& path) { m_link = path.substr(0, 260); }

bool CObjDoc::IsLinkedTo(const std::string& path) const {
  // An empty path never counts as linked.
  if (path.empty()) return false;
  return PathEqualNoCase(GetBankPath(0), path) || PathEqualNoCase(GetBankPath(1), path);
}

// ---------------------------------------------------------------------------------------------
// Animations

AnimeData* CObjDoc::Anime(int i) {
  if (m_animes.empty()) return nullptr;
  // -1 means the current animation. An index past the end is pulled back to the last one, which
  // then becomes current.
  if (i == -1) i = m_currentAnime;
  if (i < 0) return nullptr;
  if (i >= AnimeCount()) {
    i = AnimeCount() - 1;
    m_currentAnime = i;
  }
  return &m_animes[size_t(i)];
}

AnimeData* CObjDoc::AnimeOrNew(int i) {
  if (i == -1) i = m_currentAnime;
  if (i < 0) return nullptr;
  // Unlike Anime, an index past the end appends a fresh animation, returned from the end of the
  // list whatever i was, and marks the document modified.
  if (i >= AnimeCount()) {
    m_animes.emplace_back();
    SetModifiedFlag(true);
    return &m_animes.back();
  }
  return &m_animes[size_t(i)];
}

int CObjDoc::AddAnime() {
  m_animes.emplace_back();
  SetModifiedFlag(true);
  return AnimeCount() - 1;
}

bool CObjDoc::DeleteAnime(int i) {
  if (i < 0 || i >= AnimeCount()) return false;
  m_animes.erase(m_animes.begin() + i);
  // The current index moves back if it would point past the end.
  if (m_currentAnime >= AnimeCount()) m_currentAnime = std::max(0, AnimeCount() - 1);
  SetModifiedFlag(true);
  return true;
}

void CObjDoc::SetCurrentAnime(int i) {
  if (i >= 0 && i < AnimeCount()) m_currentAnime = i;
}

namespace {
AnimeData* AnimeAt(std::vector<AnimeData>& list, int current, int i) {
  // Resolves -1 to the current animation; an out-of-range index gives null rather than being
  // clamped.
  if (i == -1) i = current;
  return i >= 0 && i < int(list.size()) ? &list[size_t(i)] : nullptr;
}
// Every duration written to a frame is held within AnimeData's limits.
int ClampDuration(int d) { return std::clamp(d, AnimeData::kMinDuration, AnimeData::kMaxDuration); }
}  // namespace

bool CObjDoc::SetFrame(int anime, int pos, int seq, int duration) {
  AnimeData* a = AnimeAt(m_animes, m_currentAnime, anime);
  if (!a || pos < 0 || pos >= a->FrameCount()) return false;
  a->frames[size_t(pos)] = {seq, ClampDuration(duration)};
  SetModifiedFlag(true);
  return true;
}

bool CObjDoc::InsertFrame(int anime, int pos, int seq, int duration) {
  AnimeData* a = AnimeAt(m_animes, m_currentAnime, anime);
  if (!a || a->Full()) return false;
  // pos -1 appends; otherwise pos may be anything from 0 to the frame count.
  if (pos == -1) pos = a->FrameCount();
  if (pos < 0 || pos > a->FrameCount()) return false;
  a->frames.insert(a->frames.begin() + pos, AnimeFrame{seq, ClampDuration(duration)});
  SetModifiedFlag(true);
  return true;
}

bool CObjDoc::DeleteFrame(int anime, int pos) {
  AnimeData* a = AnimeAt(m_animes, m_currentAnime, anime);
  if (!a || pos < 0 || pos >= a->FrameCount()) return false;
  a->frames.erase(a->frames.begin() + pos);
  SetModifiedFlag(true);
  return true;
}

bool CObjDoc::StepFrameSequence(int anime, int pos, bool up) {
  AnimeData* a = AnimeAt(m_animes, m_currentAnime, anime);
  if (!a || pos < 0 || pos >= a->FrameCount()) return false;
  int count = SequenceCount();
  int& s = a->frames[size_t(pos)].sequence;
  if (up) {
    // Steps wrap through the sequence indices: with 5 sequences, up from 4 gives 0 and down from 0
    // gives 4. A value outside the range jumps to 0 going up, or to the last index going down.
    s = (s < 0 || s + 1 >= count) ? 0 : s + 1;
  } else {
    s = (s <= 0 || s > count) ? count - 1 : s - 1;
  }
  return true;
}

bool CObjDoc::StepFrameDuration(int anime, int pos, bool up) {
  AnimeData* a = AnimeAt(m_animes, m_currentAnime, anime);
  if (!a || pos < 0 || pos >= a->FrameCount()) return false;
  int& d = a->frames[size_t(pos)].duration;
  // Duration steps stop at the limits rather than wrapping.
  d = ClampDuration(up ? d + 1 : d - 1);
  return true;
}

int CObjDoc::DeleteFrameRange(int anime, int first, int last) {
  AnimeData* a = AnimeAt(m_animes, m_currentAnime, anime);
  if (!a) return 0;
  // The ends may come in either order and are clipped to the existing frames. With 4 frames, first
  // 5 and last 2 deletes frames 2 and 3 and returns 2.
  if (first > last) std::swap(first, last);
  first = std::max(first, 0);
  last = std::min(last, a->FrameCount() - 1);
  if (first > last) return 0;
  a->frames.erase(a->frames.begin() + first, a->frames.begin() + last + 1);
  SetModifiedFlag(true);
  return last - first + 1;
}

int CObjDoc::InsertFrames(int anime, int pos, const std::vector<AnimeFrame>& frames) {
  AnimeData* a = AnimeAt(m_animes, m_currentAnime, anime);
  if (!a) return 0;
  pos = std::clamp(pos, 0, a->FrameCount());
  int inserted = 0;
  for (const AnimeFrame& f : frames) {
    // Once the animation is full the remaining frames are skipped. pos advances after each insert
    // so inserted frames keep their order.
    if (a->Full()) continue;
    a->frames.insert(a->frames.begin() + pos, AnimeFrame{f.sequence, ClampDuration(f.duration)});
    ++pos;
    ++inserted;
  }
  if (inserted) SetModifiedFlag(true);
  return inserted;
}

int CObjDoc::DropFrames(int anime, const std::vector<AnimeFrame>& frames, int insertAt, bool moveFromSameView,
                        int rangeFirst, int rangeLast) {
  AnimeData* a = AnimeAt(m_animes, m_currentAnime, anime);
  if (!a) return -1;
  // A move within the same view removes the source range first, then shifts the insertion point to
  // match. With frames 2..4 removed (3 frames), insertAt 7 becomes 4, and insertAt 3, inside the
  // old range, becomes 2.
  if (moveFromSameView) {
    if (rangeFirst > rangeLast) std::swap(rangeFirst, rangeLast);
    int removed = DeleteFrameRange(anime, rangeFirst, rangeLast);
    if (removed > 0) {
      if (insertAt > rangeLast) {
        insertAt -= removed;
      } else if (insertAt > rangeFirst) {
        insertAt = rangeFirst;
      }
    }
  }
  insertAt = std::clamp(insertAt, 0, a->FrameCount());
  // Returns the index where the frames went in, or -1 when none were inserted.
  return InsertFrames(anime, insertAt, frames) > 0 ? insertAt : -1;
}

bool CObjDoc::CopyFrames(int anime, int first, int last, CDataObject& out) const {
  if (anime == -1) anime = m_currentAnime;
  if (anime < 0 || anime >= AnimeCount()) return false;
  const AnimeData& a = m_animes[size_t(anime)];
  if (first > last) std::swap(first, last);
  first = std::max(first, 0);
  last = std::min(last, a.FrameCount() - 1);
  if (first > last) return false;
  // The frames are copied out. The marker travels with zero offset and size, flagged as an
  // animation block.
  std::vector<AnimeFrame> frames(a.frames.begin() + first, a.frames.begin() + last + 1);
  out.SetData(CObjClipboard::kFormatAnimeData, CObjClipboard::EncodeAnimeData(frames));
  CObjClipboard::Marker marker;
  marker.kind = CObjClipboard::kMarkerAnime;
  out.SetData(CObjClipboard::kFormatMarker, CObjClipboard::EncodeMarker(marker));
  return true;
}

int CObjDoc::PasteFrames(int anime, int pos, const CDataObject& data) {
  const Bytes* block = data.GetData(CObjClipboard::kFormatAnimeData);
  std::vector<AnimeFrame> frames;
  if (!block || !CObjClipboard::DecodeAnimeData(*block, frames)) return 0;
  return InsertFrames(anime, pos, frames);
}

bool CObjDoc::BuildTargetAnimeBlock(int anime, uint32_t base, Bytes& out) const {
  out.clear();
  if (anime < 0 || anime >= AnimeCount()) return false;
  const AnimeData& a = m_animes[size_t(anime)];
  // A frame naming a sequence that no longer exists has no record to point at; it is left out.
  std::vector<AnimeFrame> frames;
  for (const AnimeFrame& f : a.frames)
    if (HasSequence(f.sequence)) frames.push_back(f);
  // Layout: one 8-byte record per kept frame (address of its sequence, 16-bit duration, 16-bit
  // zero), then an 8-byte terminator. Each sequence follows as a count byte, a zero byte and three
  // 16-bit attribute words per entry. Addresses are base plus the sequence's offset; two frames
  // with sequences of 3 and 1 entries put the table at 0..23 and the sequences at 24 and 44.
  size_t table = 8 * (frames.size() + 1);
  std::vector<uint32_t> offsets;
  size_t offset = table;
  // Offsets are laid out for every sequence, including those no frame refers to, so indexing by
  // f.sequence matches the records written below.
  for (const ObjSequence& s : m_seqs) {
    offsets.push_back(uint32_t(offset));
    offset += 6 * size_t(s.count) + 2;
  }
  ByteWriter w(out);
  for (const AnimeFrame& f : frames) {
    w.U32(base + offsets[size_t(f.sequence)]);
    w.U16(uint16_t(f.duration));
    w.U16(0);
  }
  w.U32(0xFFFFFFFFu);
  w.U32(0);
  for (const ObjSequence& s : m_seqs) {
    w.U8(uint8_t(s.count));
    w.U8(0);
    for (const ObjEntry& e : s) {
      ObjAttrWords words = ObjAttrWords::Encode(e, true);
      w.U16(words.attr0);
      w.U16(words.attr1);
      w.U16(words.attr2);
    }
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Drawing

bool CObjDoc::RenderSequence(int seq, CCharCanvas& target, int ox, int oy) {
  if (!HasSequence(seq)) return false;
  const ObjSequence& s = Sequence(seq);
  std::vector<const ObjEntry*> list;
  list.reserve(size_t(s.count));
  for (const ObjEntry& e : s) list.push_back(&e);
  return RenderInto(list.data(), list.size(), target, ox, oy);
}

bool CObjDoc::RenderEntries(const std::vector<ObjEntry>& entries, CCharCanvas& target, int ox, int oy) {
  std::vector<const ObjEntry*> list;
  list.reserve(entries.size());
  for (const ObjEntry& e : entries) list.push_back(&e);
  return RenderInto(list.data(), list.size(), target, ox, oy);
}

bool CObjDoc::RenderInto(const ObjEntry* const* entries, size_t count, CCharCanvas& target, int ox, int oy) {
  int bits = target.BitCount();
  // Only a created canvas of 8 or 24 bits can be drawn on.
  if (!target.IsCreated() || (bits != 8 && bits != 24)) return false;
  const std::string path = GetCharacterPath();
  ICharacterDocuments& link = *m_services.characterDocuments;
  uint32_t colours[256];
  // Without colours from the character document, every colour reads as 0.
  if (!link.CharacterColors(path, colours)) std::fill(std::begin(colours), std::end(colours), 0u);
  // An 8-bit canvas takes the character palette as its colour table, so its pixels hold palette
  // indices.
  if (bits == 8) {
    int n = std::min(256, target.ColorTableEntries());
    for (int i = 0; i < n; ++i) target.SetColor(i, colours[i]);
  }
  // The cache is keyed by the current character path, so a changed link reads from a different
  // File.
  CObjCharCache::File& cache = m_cache.ForPath(path);
  const int tw = target.Width(), th = target.Height();
  // Rows are stored bottom-up; worked out here rather than through Row() for every row drawn.
  uint8_t* const bitsBase = target.Bits();
  const size_t stride = size_t(target.Stride());
  auto rowAt = [&](int ty) { return bitsBase + size_t(th - 1 - ty) * stride; };

  // Entry 0 lies on top, so the last entry is drawn first.
  for (size_t k = count; k-- > 0;) {
    const ObjEntry& e = *entries[k];
    // Colour mode 3 draws 8-bit characters; every other mode draws 16-colour ones.
    const bool eight = e.colorMode == 3;
    const int wc = e.Size().WidthChars(), hc = e.Size().HeightChars();
    const int W = wc * 8, H = hc * 8;
    const int bx = ox + e.x, by = oy + e.y;
    // An OBJ wholly off the canvas still has its characters fetched and cached below; only its
    // drawing is skipped.
    const bool visible = bx < tw && by < th && bx + W > 0 && by + H > 0;
    // A 16-colour OBJ uses sixteen palette entries starting at its palette number times 16, so
    // palette 3 uses 48..63.
    const int paletteBase = (e.palette & 15) * 16;
    for (int i = 0; i < hc; ++i) {
      for (int j = 0; j < wc; ++j) {
        int n = CharacterAt(e, i, j, m_mapping2D);
        const CObjCharCache::Image* img = cache.Find(n, eight);
        if (!img) {
          CObjCharCache::Image fresh{};
          // A character the link cannot render fails the whole call, leaving on the canvas
          // whatever was drawn so far.
          if (!link.RenderCharacter(path, n, eight ? 3 : 2, fresh.data())) return false;
          cache.Store(n, eight, fresh);
          img = cache.Find(n, eight);
        }
        if (!visible) continue;
        // Where the character's 8 x 8 block lands once the whole OBJ is mirrored.
        const int x0 = bx + (e.hFlip ? W - 8 - j * 8 : j * 8);
        const int y0 = by + (e.vFlip ? H - 8 - i * 8 : i * 8);
        // Blocks wholly outside the canvas are skipped; blocks partly outside take the per-pixel
        // path below, which clips.
        if (x0 >= tw || y0 >= th || x0 + 8 <= 0 || y0 + 8 <= 0) continue;
        const bool inside = x0 >= 0 && y0 >= 0 && x0 + 8 <= tw && y0 + 8 <= th;
        if (inside && bits == 8) {
          // The common case, a whole character on an 8-bit image: each row eight pixels at once,
          // a byte mask of the opaque pixels picking them over what the target holds.
          constexpr uint64_t kOnes = 0x0101010101010101ull, kLow7 = 0x7F7F7F7F7F7F7F7Full;
          constexpr uint64_t kHigh = 0x8080808080808080ull;
          // 16-colour pixels keep only their low four bits. The palette base is added after the
          // mask is built, so a pixel of 0 stays transparent.
          const uint64_t keep = eight ? ~uint64_t(0) : 0x0F0F0F0F0F0F0F0Full;
          const uint64_t base = eight ? 0 : uint64_t(paletteBase) * kOnes;
          uint8_t* row = rowAt(y0);
          // Rows are stored bottom-up, so the next screen row down lies one stride lower in
          // memory.
          for (int r = 0; r < 8; ++r, row -= stride) {
            uint64_t v, old;
            std::memcpy(&v, img->data() + (e.vFlip ? 7 - r : r) * 8, 8);
            v &= keep;
            // Per byte, (b & 0x7F) + 0x7F sets the high bit when the low seven bits are nonzero,
            // and OR b supplies it when only the high bit is set. Shifted to bit 0 and multiplied
            // by 0xFF, this gives 0xFF for an opaque byte and 0 for a transparent one, with no
            // carry between bytes. For example, 0x03 gives 0xFF and 0x00 gives 0x00.
            uint64_t mask = (((((v & kLow7) + kLow7) | v) & kHigh) >> 7) * 0xFF;
            v |= base;
            if (e.hFlip) {
              // With a little-endian load the leftmost pixel is the low byte, so reversing the
              // bytes mirrors the row.
              v = __builtin_bswap64(v);
              mask = __builtin_bswap64(mask);
            }
            std::memcpy(&old, row + x0, 8);
            old = (old & ~mask) | (v & mask);
            std::memcpy(row + x0, &old, 8);
          }
          continue;
        }
        // The general path works pixel by pixel with clipping, writing indices to 8-bit canvases
        // and colours to 24-bit ones.
        for (int py = 0; py < 8; ++py) {
          const int ty = y0 + (e.vFlip ? 7 - py : py);
          if (ty < 0 || ty >= th) continue;
          uint8_t* row = rowAt(ty);
          const uint8_t* src = img->data() + py * 8;
          for (int px = 0; px < 8; ++px) {
            uint8_t v = src[px];
            if (eight ? v == 0 : (v & 15) == 0) continue;  // colour 0 is transparent
            int tx = x0 + (e.hFlip ? 7 - px : px);
            if (tx < 0 || tx >= tw) continue;
            int value = eight ? v : paletteBase | (v & 15);
            if (bits == 8) {
              row[tx] = uint8_t(value);
            } else {
              uint32_t c = colours[value];
              // A 24-bit pixel takes the colour's low byte first.
              row[3 * tx] = uint8_t(c);
              row[3 * tx + 1] = uint8_t(c >> 8);
              row[3 * tx + 2] = uint8_t(c >> 16);
            }
          }
        }
      }
    }
  }
  return true;
}

// Previews are 256 x 256 24-bit pictures over a 10-dot checker, with the sequence origin at the
// centre so positions -128..127 fit. Each is made on first request and kept until dropped. Null is
// returned when creation or drawing fails.
const CCharCanvas* CObjDoc::PreviewImage(int seq) {
  if (!HasSequence(seq)) return nullptr;
  auto it = m_previews.find(seq);
  if (it != m_previews.end()) return it->second.get();
  auto image = std::make_unique<CCharCanvas>();
  if (!image->Create(256, 256, 1, 24, 0)) return nullptr;
  image->FillChecker(10, 10, kButtonFace, kButtonHighlight);
  if (!RenderSequence(seq, *image, 128, 128)) return nullptr;
  return (m_previews[seq] = std::move(image)).get();
}

void CObjDoc::DropPreview(int seq) { m_previews.erase(seq); }

void CObjDoc::CharacterChanged(const std::string& path, int number) {
  // The second number of an 8-bit character reads its second half as a 4-bit character.
  m_cache.Remove(path, number);
  m_cache.Remove(path, number + 1);
}

void CObjDoc::CharacterDocumentClosed(const std::string& path) {
  // The closed file's characters leave the cache; views redraw only if this document links to that
  // file.
  m_cache.RemoveFile(path);
  if (IsLinkedTo(path)) Notify(nullptr, kObjHintSequenceData);
}

void CObjDoc::ForgetClosedCharacters(const std::function<bool(const std::string&)>& isOpen) {
  // Paths() returns a copy, so erasing cache entries inside the loop does not disturb the
  // iteration.
  for (const std::string& path : m_cache.Paths())
    if (!isOpen(path)) CharacterDocumentClosed(path);
}

void CObjDoc::CharacterFileRenamed(const std::string& oldPath, const std::string& newPath) {
  // Only a rename of this document's own link matters: the link follows the new path and the old
  // path's cached characters are dropped.
  if (oldPath.empty() || !PathEqualNoCase(m_link, oldPath)) return;
  SetLink(newPath);
  m_cache.RemoveFile(oldPath);
  Notify(nullptr, kObjHintSequenceData);
}

void CObjDoc::LinkedCharactersEdited(const std::string& path) {
  if (IsLinkedTo(path)) Notify(nullptr, kObjHintSequenceData);
}

// ---------------------------------------------------------------------------------------------
// Renumbering

namespace {
// One pass of the per-entry rule over a sequence; `mask` keeps the bits of the new number.
bool RemapSequence(ObjSequence& s, const int* oldNumbers, const int* newValues, int count, int oldLimit, int mask) {
  // changed marks entries already renumbered, so each entry moves at most once. A swap of 5 to 6
  // and 6 to 5 therefore works instead of undoing itself.
  std::vector<char> changed(size_t(s.count), 0);
  bool any = false;
  for (int p = 0; p < count; ++p) {
    if (oldNumbers[p] < 0 || oldNumbers[p] >= oldLimit) continue;
    for (int i = 0; i < s.count; ++i) {
      ObjEntry& e = s[i];
      if (changed[size_t(i)] || e.charNo != oldNumbers[p]) continue;
      int v = newValues[p];
      // Bits 0x4000 and 0x2000 of a new value toggle vFlip and hFlip and are cleared, and mask
      // trims the rest. For example, 0x4012 with mask 0xFF gives number 0x12 plus a vertical flip.
      e.charNo = uint16_t(v & ~0x6000 & mask);
      if (v & 0x4000) e.vFlip ^= 1;
      if (v & 0x2000) e.hFlip ^= 1;
      changed[size_t(i)] = 1;
      any = true;
    }
  }
  return any;
}
}  // namespace

void CObjDoc::RemapCharacters(const std::string& characterPath, const int* oldNumbers, const int* newValues,
                              int count) {
  IPreviewServices& preview = *m_services.preview;
  // Applies only when this document links to the character file, or when the preview overrides
  // document links and allows renumbering for that file.
  bool applies = IsLinkedTo(characterPath) ||
                 (preview.IgnoreDocumentProperties() && preview.PreviewAllowsRemap(characterPath));
  if (!applies) return;
  int option = m_services.settings->RelatedRenumbering();
  // Renumbering settings 1 and 2 leave related OBJ documents untouched.
  if (option == 1 || option == 2) return;
  // Old numbers up to 0xFFFF are matched and the full 16-bit result is kept.
  for (ObjSequence& s : m_seqs) RemapSequence(s, oldNumbers, newValues, count, 0x10000, 0xFFFF);
  // A snapshot is taken even when no entry matched.
  Record(-1, true);
  Notify(nullptr, kObjHintRefresh);
}

void CObjDoc::RemapCharactersInRange(int firstSeq, int lastSeq, const int* oldNumbers, const int* newValues,
                                     int count) {
  firstSeq = std::max(firstSeq, 0);
  lastSeq = std::min(lastSeq, SequenceCount() - 1);
  if (firstSeq > lastSeq) return;
  // Only old numbers 0..255 are matched here, and each result keeps just its low eight bits.
  for (int n = firstSeq; n <= lastSeq; ++n) RemapSequence(Sequence(n), oldNumbers, newValues, count, 256, 0xFF);
  Record(-1, true);
  Notify(nullptr, kObjHintSequenceData);
}

bool CObjDoc::ChangeCharacters(int firstSeq, int lastSeq, int bank, int dx, int dy) {
  // The range is clipped to existing sequences; an empty range changes nothing and returns false.
  firstSeq = std::max(firstSeq, 0);
  lastSeq = std::min(lastSeq, SequenceCount() - 1);
  bool any = false;
  for (int n = firstSeq; n <= lastSeq; ++n)
    for (ObjEntry& e : Sequence(n)) {
      ObjEntry before = e;
      // A bank of 0 or more replaces bits 8 and 9 of the character number and keeps its low byte,
      // so 0x1A5 moved to bank 0 becomes 0x0A5.
      if (bank >= 0) e.charNo = uint16_t((e.charNo & 0xFF) | ((bank & 3) << 8));
      e.x += dx;
      e.y += dy;
      // Only entries that really differ count, so a conversion with no effect records no undo
      // step.
      any |= !(before == e);
    }
  if (!any) return false;
  Record(-1, true);
  Notify(nullptr, kObjHintSequenceData);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Clipboard, drag and placement

bool CObjDoc::CopySelection(int seq, const CObjSelection& sel, CDataObject& out, CPoint grab, bool relative) {
  if (!HasSequence(seq) || sel.Empty()) return false;
  const ObjSequence& s = Sequence(seq);
  std::vector<ObjEntry> entries;
  CRect bounds;
  bool first = true;
  for (int index : sel.Indices()) {
    // Indices out of range are skipped; if none are valid, nothing is copied.
    if (index < 0 || index >= s.count) continue;
    const ObjEntry& e = s[index];
    entries.push_back(e);
    CRect r = e.Rect();
    if (first) {
      bounds = r;
      first = false;
    } else {
      bounds.left = std::min(bounds.left, r.left);
      bounds.top = std::min(bounds.top, r.top);
      bounds.right = std::max(bounds.right, r.right);
      bounds.bottom = std::max(bounds.bottom, r.bottom);
    }
  }
  if (entries.empty()) return false;

  CObjClipboard::Marker marker;
  // The marker holds the block's top-left relative to the grab point and its size minus one.
  // Bounds from (10,20) to (26,36) grabbed at (15,25) give x -5, y -5 and width minus 1 of 15.
  marker.x = bounds.left - grab.x;
  marker.y = bounds.top - grab.y;
  marker.widthMinus1 = bounds.Width() - 1;
  marker.heightMinus1 = bounds.Height() - 1;
  marker.kind = CObjClipboard::kMarkerObj;
  out.SetData(CObjClipboard::kFormatMarker, CObjClipboard::EncodeMarker(marker));

  // The picture: the selected OBJs on their bounds, in the palette's colours.
  CCharCanvas picture;
  // If the picture cannot be created, the data object simply goes without one.
  if (picture.Create(bounds.Width(), bounds.Height(), 1, 8, 0)) {
    RenderEntries(entries, picture, -bounds.left, -bounds.top);
    picture.CopyToDataObject(out, PixelRect(0, 0, bounds.Width() - 1, bounds.Height() - 1));
  }

  // A relative block stores positions from the bounds' top-left; otherwise the sequence positions
  // are kept.
  if (relative)
    for (ObjEntry& e : entries) {
      e.x -= bounds.left;
      e.y -= bounds.top;
    }
  out.SetData(CObjClipboard::kFormatObjData, CObjClipboard::EncodeObjData(entries, GetBankPath(0), GetBankPath(1)));
  return true;
}

bool CObjDoc::CutSelection(int seq, CObjSelection& sel, CDataObject& out) {
  // Cut copies with absolute positions and no grab offset, then deletes the selection.
  if (!CopySelection(seq, sel, out, CPoint(0, 0), false)) return false;
  return DeleteSelected(seq, sel);
}

namespace {
// Where the editor keeps an OBJ: -128 to 127 dots from the sequence origin each way. A block's
// positions come from outside, so they are summed wide and held to that range.
constexpr int64_t kObjMinPos = -128;
constexpr int64_t kObjMaxPos = 127;

int32_t PlacedPos(int64_t offset, int64_t recordPos) {
  // Offset 100 plus record 50 gives 150, clamped to 127; the 64-bit sum cannot overflow for any
  // int inputs.
  return int32_t(std::clamp(offset + recordPos, kObjMinPos, kObjMaxPos));
}

// The fields that select palettes, parameters and priorities stay inside what the console has.
ObjEntry Sanitized(const ObjEntry& record) {
  ObjEntry e = record;
  // Palette is held to 0..15, affine index to 0..31 and priority to 0..3. Colour mode becomes 3 or
  // 2, and attribute flags are masked with kObjAttrFlagMask.
  e.palette = uint8_t(e.palette & 15);
  e.affineIndex = uint8_t(e.affineIndex & 31);
  e.priority = int16_t(std::clamp<int>(e.priority, 0, 3));
  e.colorMode = e.colorMode == 3 ? 3 : 2;
  e.attrFlags = uint16_t(e.attrFlags & kObjAttrFlagMask);
  return e;
}

// The block a data object carries: screen cells first, then OBJ entries.
bool BlockOf(const CDataObject& data, ObjBlock& block) {
  // A screen-cell block that fails to decode falls back to the OBJ-data block.
  if (const Bytes* cells = data.GetData(CObjClipboard::kFormatScreenData))
    if (CObjClipboard::DecodeScreenCells(*cells, block)) return true;
  if (const Bytes* objs = data.GetData(CObjClipboard::kFormatObjData))
    if (CObjClipboard::DecodeObjData(*objs, block)) return true;
  return false;
}
}  // namespace

bool CObjDoc::Paste(int seq, const CDataObject& data, CObjSelection& sel) {
  if (!HasSequence(seq)) return false;
  ObjBlock block;
  if (!BlockOf(data, block)) return false;
  // Pasted entries replace the selection and keep their stored positions (offset 0, 0).
  ClearSelection(seq, sel);
  PlaceBlock(seq, block, 0, 0, sel);
  NotifySeq(nullptr, kObjHintSequenceData, seq);
  return true;
}

bool CObjDoc::AcceptsDrop(const CDataObject& data) {
  // A drop is accepted only with all three present: a block, a picture and a marker.
  bool block = data.HasFormat(CObjClipboard::kFormatScreenData) || data.HasFormat(CObjClipboard::kFormatObjData);
  bool picture = data.HasFormat(kFormatPackedBitmap) || data.HasFormat(CObjClipboard::kFormatDibBitmap);
  return block && picture && data.HasFormat(CObjClipboard::kFormatMarker);
}

CPoint CObjDoc::DropPoint(CPoint client, CPoint scroll, int zoom, int markerX, int markerY) {
  if (zoom < 1) zoom = 1;
  // Summed wide: the marker comes from outside. Any point beyond this reach lands on the
  // sequence's edge anyway.
  static constexpr int64_t kReach = 1 << 20;
  auto axis = [zoom](int64_t c, int64_t s, int64_t m) {
    // Client plus scroll in screen pixels, divided by zoom to give dots, plus the marker's offset,
    // minus 128 for the origin at the picture's centre. With zoom 2, client 300, scroll 0 and
    // marker -10 this gives 150 - 10 - 128 = 12.
    return int(std::clamp((c + s) / zoom + m - 128, -kReach, kReach));
  };
  return CPoint(axis(client.x, scroll.x, markerX), axis(client.y, scroll.y, markerY));
}

bool CObjDoc::Drop(int seq, const CDataObject& data, bool ownMove, CPoint point, CObjSelection& sel) {
  if (!HasSequence(seq)) return false;
  ObjBlock block;
  if (!BlockOf(data, block)) return false;
  // Only an OBJ-data block dragged within this view moves in place; screen cells and blocks from
  // elsewhere are placed as new entries.
  if (!block.fromScreenCells && ownMove) {
    // The dragged entries are the selection itself: they move in place and stay selected.
    ObjSequence& s = Sequence(seq);
    // The k-th smallest selected index takes the k-th record, which matches CopySelection's order
    // when the selection is sorted. Surplus records or indices are ignored.
    std::vector<int> selected = sel.Indices();
    std::sort(selected.begin(), selected.end());
    size_t n = std::min(selected.size(), block.entries.size());
    sel.Clear();
    for (size_t k = 0; k < n; ++k) {
      int index = selected[k];
      if (index < 0 || index >= s.count) continue;
      ObjEntry e = Sanitized(block.entries[k]);
      e.x = PlacedPos(point.x, block.entries[k].x);
      e.y = PlacedPos(point.y, block.entries[k].y);
      e.selected = 1;
      s[index] = e;
    }
    // sel is rebuilt from the entries' selected flags.
    sel.RebuildFrom(s);
    Record(seq, true);
  } else {
    ClearSelection(seq, sel);
    PlaceBlock(seq, block, point.x, point.y, sel);
  }
  NotifySeq(nullptr, kObjHintSequenceData, seq);
  return true;
}

void CObjDoc::PlaceBlock(int seq, const ObjBlock& block, int dx, int dy, CObjSelection& sel) {
  if (!HasSequence(seq)) return;
  // A block from another character file brings its link along (an empty path keeps ours).
  if (!block.bank0.empty() && !PathEqualNoCase(block.bank0, GetBankPath(0)) && block.bank0.size() < 260)
    SetBankPath(0, block.bank0);
  ObjSequence& s = Sequence(seq);
  // A full sequence takes nothing. Otherwise records are appended until the sequence is full, with
  // one message at that point.
  if (s.count >= ObjSequence::kMaxEntries) {
    ShowMessage(kMsgSequenceFull);
    return;
  }
  bool warnedRange = false;
  std::map<int, int> groups;  // group of the block -> group given in the sequence
  for (const ObjEntry& record : block.entries) {
    if (s.count > ObjSequence::kMaxEntries - 1) {
      ShowMessage(kMsgPlaceLimit);
      break;
    }
    // Character numbers of 1024 or more are skipped, with a single warning per block.
    if (record.charNo >= 1024) {
      if (!warnedRange) ShowMessage(kMsgCharacterRange);
      warnedRange = true;
      continue;
    }
    ObjEntry e = Sanitized(record);
    e.x = PlacedPos(dx, record.x);
    e.y = PlacedPos(dy, record.y);
    // Block groups are renumbered so they do not merge with groups already present. The first
    // entry of each block group takes the smallest free number at or above its old one, and later
    // entries of that group reuse it. Entries already placed count as used, so two block groups
    // cannot receive the same number.
    if (e.group != 0) {
      auto it = groups.find(record.group);
      if (it == groups.end()) it = groups.emplace(record.group, SmallestFreeGroup(seq, record.group)).first;
      e.group = int16_t(it->second);
    }
    int index = AppendEntry(seq, e, 0, 0);
    // Each placed entry joins the selection.
    if (index >= 0) sel.Add(index, s[index].Rect());
  }
  sel.Sort();
  Record(seq, true);
}

// ---------------------------------------------------------------------------------------------
// Undo

ObjSnapshot CObjDoc::TakeSnapshot() const {
  // A snapshot holds only the sequences' entries and the modified flag; animations, links and
  // character mode are outside undo.
  ObjSnapshot snap;
  snap.modified = IsModified();
  snap.sequences.reserve(m_seqs.size());
  for (const ObjSequence& s : m_seqs) snap.sequences.emplace_back(s.begin(), s.end());
  return snap;
}

void CObjDoc::RestoreSnapshot(const ObjSnapshot& snap) {
  // At least one sequence is restored. Entry counts are clipped to kMaxEntries, and open flags
  // beyond the restored sequences are cleared.
  m_seqs.assign(std::max<size_t>(1, snap.sequences.size()), ObjSequence());
  for (size_t n = 0; n < snap.sequences.size() && n < m_seqs.size(); ++n) {
    const auto& list = snap.sequences[n];
    ObjSequence& s = m_seqs[n];
    s.count = int(std::min<size_t>(list.size(), ObjSequence::kMaxEntries));
    std::copy(list.begin(), list.begin() + s.count, s.entries.begin());
  }
  for (size_t n = m_seqs.size(); n < m_open.size(); ++n) m_open[n] = 0;
  SetModifiedFlag(snap.modified);
}

void CObjDoc::ResetUndo() {
  m_snapshots.clear();
  m_snapshots.push_back(TakeSnapshot());
  // m_undoPos indexes the snapshot that matches the current state.
  m_undoPos = 0;
}

void CObjDoc::Record(int seq, bool markModified) {
  if (seq >= 0) {
    DropPreview(seq);
  } else {
    m_previews.clear();
  }
  // Redo states after the current one are dropped before the new state is pushed. Snapshots A B C
  // at position 1 (after one undo) become A B D at position 2.
  if (!m_snapshots.empty()) m_snapshots.resize(size_t(m_undoPos) + 1);
  // The modified flag is set before the snapshot, so returning to this state restores it as
  // modified.
  if (markModified) SetModifiedFlag(true);
  Notify(nullptr, kObjHintTitle);
  m_snapshots.push_back(TakeSnapshot());
  m_undoPos = int(m_snapshots.size()) - 1;
  m_services.obj->RequestObjUpdate(*this);
}

bool CObjDoc::Undo() {
  if (!CanUndo()) return false;
  // Undo and Redo step m_undoPos, restore that snapshot, then send the hints views use to rebuild
  // the selection, title and lists.
  --m_undoPos;
  RestoreSnapshot(m_snapshots[size_t(m_undoPos)]);
  Notify(nullptr, kObjHintRestoreSelection);
  Notify(nullptr, kObjHintTitle);
  Notify(nullptr, kObjHintSequenceGone);
  Notify(nullptr, kObjHintRebuildLists);
  m_previews.clear();
  return true;
}

bool CObjDoc::Redo() {
  if (!CanRedo()) return false;
  ++m_undoPos;
  RestoreSnapshot(m_snapshots[size_t(m_undoPos)]);
  Notify(nullptr, kObjHintRestoreSelection);
  Notify(nullptr, kObjHintRebuildLists);
  Notify(nullptr, kObjHintTitle);
  Notify(nullptr, kObjHintSequenceGone);
  m_previews.clear();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Notifications and commands

void CObjDoc::Notify(CView* sender, int hint, const int* arg) {
  auto views = Views();  // a view may close itself while updating
  for (CView* v : views) {
    if (v == sender || !dynamic_cast<IObjHintSink*>(v)) continue;
    v->OnUpdate(sender, hint, arg);
    // When m_notifyViews is false, only the first matching view is updated.
    if (!m_notifyViews) break;
  }
  // A change to sequence data invalidates every preview.
  if (hint == kObjHintSequenceData) m_previews.clear();
}

void CObjDoc::ShowObjectList() { m_services.obj->ShowObjectList(*this); }

void CObjDoc::SetPreviewSlot(int slot) {
  // Only preview slots 0..3 exist; the chosen slot is pointed at this document's path.
  if (slot >= 0 && slot <= 3) m_services.preview->SetPreviewObjSource(slot, GetPathName());
}

bool CObjDoc::Import(const std::string& path) { return CLegacyObjFile::Import(*this, path); }

}  // namespace zq
