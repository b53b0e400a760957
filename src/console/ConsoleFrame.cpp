#include "console/ConsoleFrame.h"

#include <algorithm>

#include "common/ByteOrder.h"
#include "common/StartupPicture.h"
#include "console/ObjBlock.h"

namespace zq::console {

namespace {

void PaletteBytes(const std::array<uint16_t, kPaletteColours>& words, std::array<uint8_t, 2 * kPaletteColours>& out) {
  for (size_t i = 0; i < words.size(); ++i) PutLE16(out.data() + 2 * i, words[i]);
}

void LoadWords(std::span<const uint8_t> image, size_t at, std::array<uint16_t, kPaletteColours>& words) {
  for (size_t i = 0; i < words.size(); ++i)
    words[i] = at + 2 * i + 2 <= image.size() ? GetLE16(image.data() + at + 2 * i) : 0;
}

// What a console shows before anything was written to it: the editor's start-up picture.
const ConsoleVideoState& FreshState() {
  static const ConsoleVideoState state = StartupState(StartupPicture());
  return state;
}

}  // namespace

ConsoleVideoState StartupState(std::span<const uint8_t> previewImage) {
  ConsoleVideoState s;
  std::copy_n(previewImage.begin(), std::min<size_t>(previewImage.size(), s.videoMemory.size()), s.videoMemory.begin());
  LoadWords(previewImage, target::kImageBgPalette, s.bgPalette);
  LoadWords(previewImage, target::kImageObjPalette, s.objPalette);
  s.displayControl = kStartupDisplayControl;
  s.bgControl[0] = kStartupBg0Control;
  return s;
}

ConsoleFrame::ConsoleFrame() {
  // Room for a full sequence in every slot, so drawing never allocates.
  for (auto& list : m_objs) list.reserve(kMaxObjEntries * kDisplayObjRecordBytes);
  for (auto& d : m_durations) d.reserve(kMaxObjFrames);
  m_shownFrame.fill(-1);
}

bool ConsoleFrame::ChangesAt(uint64_t tick) const {
  for (size_t i = 0; i < m_durations.size(); ++i)
    if (m_shownFrame[i] >= 0 && m_durations[i].size() > 1 && ObjFrameAt(m_durations[i], tick) != m_shownFrame[i])
      return true;
  return false;
}

void ConsoleFrame::Render(const ConsoleVideoState& state, uint64_t tick, uint8_t layers, std::span<uint32_t> out) {
  DisplayInput in;
  in.videoMemory = state.videoMemory;
  PaletteBytes(state.bgPalette, m_bgPalette);
  PaletteBytes(state.objPalette, m_objPalette);
  in.bgPalette = m_bgPalette;
  in.objPalette = m_objPalette;
  // A hidden layer is a layer switched off: the windows and effects then treat it as absent.
  uint16_t dc = state.displayControl;
  for (int n = 0; n < kBgCount; ++n)
    if (!(layers & (1 << n))) dc = uint16_t(dc & ~(0x100u << n));
  if (!(layers & kFrameObj)) dc = uint16_t(dc & ~0x1000u);
  in.displayControl = dc;
  in.bgControl = state.bgControl;
  in.effects = state.effectWords;
  const bool objs = dc & 0x1000u;
  if (objs) {
    BuildObjRecords(state, tick, m_objs);
  } else {
    for (auto& list : m_objs) list.clear();
  }
  for (size_t i = 0; i < m_durations.size(); ++i) {
    const ObjSlot& slot = state.objSlots[i];
    m_durations[i].clear();
    m_shownFrame[i] = objs ? ObjFrameAt(slot, tick) : -1;
    // More frames than a block can hold would come from no block; keep the bound anyway.
    for (size_t k = 0; objs && k < slot.frames.size() && k < kMaxObjFrames; ++k)
      m_durations[i].push_back(slot.frames[k].duration);
  }
  for (size_t i = 0; i < m_objs.size(); ++i) in.objLists[i] = m_objs[i];
  m_renderer.Render(in, out);
}

void ConsoleFrame::Render(const CConsole& console, uint64_t tick, uint8_t layers, std::span<uint32_t> out) {
  if (console.Generation() == 0) {
    Render(FreshState(), tick, layers, out);
    return;
  }
  // Two captures keep the reader inside std::function's own storage: no allocation.
  struct Args {
    uint64_t tick;
    uint8_t layers;
    std::span<uint32_t> out;
  } args{tick, layers, out};
  console.ReadState([this, &args](const ConsoleVideoState& s) { Render(s, args.tick, args.layers, args.out); });
}

}  // namespace zq::console
