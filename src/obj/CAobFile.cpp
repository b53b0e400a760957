/*
 * Reads and writes the animation-object file as a run of tagged chunks: "ZTR " (each sequence's
 * entries as three 16-bit attribute words), "ANIM", "GRP " (entry groups), "2DM ", "LINK", "VER "
 * and "END ". Save calls Encode and writes the file atomically, then updates the document's path,
 * link and flags. Open reads the file and calls Decode, which first checks an 8-byte marker at the
 * start of the last 16 bytes, then reads the chunks in order, clamping or dropping anything beyond
 * a document's limits. It requires all but "2DM " to be present before the document adopts the
 * content.
 */
#include "obj/CAobFile.h"

#include <cstdio>
#include <cstring>

#include "common/AtomicFile.h"
#include "common/Chunk.h"
#include "common/PathRules.h"
#include "common/TextFormat.h"
#include "common/VarInt.h"
#include "framework/IPlatform.h"
#include "framework/ReadDocumentFile.h"
#include "obj/CObjDoc.h"
#include "obj/ObjAttrWords.h"

namespace zq {
bool CAobFile::Encode(const CObjDoc& doc, const std::string& storedLink, Bytes& out) {
  // The link's length goes into a single byte below, so a longer link makes Encode fail and Save
  // reports it.
  if (storedLink.size() > 255) return false;
  out.clear();
  ChunkWriter chunks(out);

  Bytes ztr;
  {
    ByteWriter w(ztr);
    WriteVarInt(w, uint32_t(doc.SequenceCount()));
    for (int n = 0; n < doc.SequenceCount(); ++n) {
      const ObjSequence& s = doc.Sequence(n);
      w.U8(uint8_t(s.count));
      for (const ObjEntry& e : s) {
        ObjAttrWords words = ObjAttrWords::Encode(e);
        w.U16(words.attr0);
        w.U16(words.attr1);
        w.U16(words.attr2);
      }
    }
  }
  chunks.Write("ZTR ", ztr);

  Bytes anim;
  {
    ByteWriter w(anim);
    WriteVarInt(w, uint32_t(doc.AnimeCount()));
    for (const AnimeData& a : doc.Animes()) {
      // The offsets are truncated to 16 bits.
      w.U16(uint16_t(a.offsetX));
      w.U16(uint16_t(a.offsetY));
      WriteVarInt(w, uint32_t(a.FrameCount()));
      for (const AnimeFrame& f : a.frames) {
        w.U16(uint16_t(f.sequence));
        w.U16(uint16_t(f.duration));
      }
    }
  }
  chunks.Write("ANIM", anim);

  Bytes grp;
  {
    ByteWriter w(grp);
    WriteVarInt(w, uint32_t(doc.SequenceCount()));
    for (int n = 0; n < doc.SequenceCount(); ++n) {
      const ObjSequence& s = doc.Sequence(n);
      w.U8(uint8_t(s.count));
      // Groups are stored as signed bytes: -1 is written as 255, and Decode turns it back into -1
      // through int8_t.
      for (const ObjEntry& e : s) w.U8(uint8_t(int8_t(e.group)));
    }
  }
  chunks.Write("GRP ", grp);

  uint8_t mapping = uint8_t(doc.Mapping2D() ? 1 : 0);
  chunks.Write("2DM ", &mapping, 1);

  Bytes link;
  {
    ByteWriter w(link);
    // Decode reads this leading byte and ignores it.
    w.U8(1);
    w.U8(uint8_t(storedLink.size()));
    w.Text(storedLink);
  }
  chunks.Write("LINK", link);
  chunks.WriteText("VER ", kVersionText);
  // The empty "END " chunk is where Decode stops reading.
  chunks.Write("END ", nullptr, 0);
  return true;
}

CAobFile::DecodeResult CAobFile::Decode(const Bytes& file, Content& out) {
  out = Content();
  // Files shorter than 24 bytes are rejected before the tail is read.
  if (file.size() < 24) return DecodeResult::NotThisFormat;
  // Only the first 8 of the final 16 bytes are compared.
  const char* tail = reinterpret_cast<const char*>(file.data() + file.size() - 16);
  if (std::memcmp(tail, "ZQ-AOB01", 8) == 0) {
    out.tailVersion = 1;
  } else if (std::memcmp(tail, "ZQ-AOB02", 8) == 0) {
    out.tailVersion = 2;
  } else {
    // A later edition's file keeps the same ending with a higher number.
    int later = 0;
    // For example, "ZQ-AOB07" gives 7 and NewerVersion, while a non-digit in the last two places
    // gives NotThisFormat.
    bool digits = std::memcmp(tail, "ZQ-AOB", 6) == 0;
    for (int i = 6; i < 8 && digits; ++i) {
      digits = tail[i] >= '0' && tail[i] <= '9';
      later = later * 10 + (tail[i] - '0');
    }
    return digits && later >= 3 ? DecodeResult::NewerVersion : DecodeResult::NotThisFormat;
  }

  bool seenZtr = false, seenAnim = false, seenGrp = false, seenLink = false, seenVer = false, reachedEnd = false;
  std::vector<uint32_t> storedCounts;  // entry counts as "ZTR " gives them (before clamping)
  // One default animation is always present, even if "ANIM" holds none; "ANIM" then overwrites
  // from index 0.
  out.animes.assign(1, AnimeData());
  ByteReader r(file);
  ChunkReader chunks(r);
  while (!reachedEnd && r.Remaining() >= 4) {
    Chunk c;
    if (!chunks.Next(c)) break;
    // A chunk claiming more bytes than the file has rejects the whole file.
    if (c.length > file.size() - c.offset) return DecodeResult::UnknownFormat;
    ByteReader body(file.data() + c.offset, c.length);
    bool known = true;
    if (c.tag == "ZTR ") {
      uint32_t count = 0;
      if (!ReadVarInt(body, count) || count > uint32_t(CObjDoc::kMaxSequences)) return DecodeResult::UnknownFormat;
      out.sequences.assign(count, ObjSequence());
      storedCounts.assign(count, 0);
      for (uint32_t n = 0; n < count; ++n) {
        uint8_t entries = 0;
        if (!body.U8(entries)) return DecodeResult::UnknownFormat;
        storedCounts[n] = entries;
        ObjSequence& s = out.sequences[n];
        for (int i = 0; i < entries; ++i) {
          uint16_t a0, a1, a2;
          if (!body.U16(a0) || !body.U16(a1) || !body.U16(a2)) return DecodeResult::UnknownFormat;
          // Entries past kMaxEntries are still read to keep the position, then dropped.
          // storedCounts keeps the original count so that "GRP " lines up.
          if (i >= ObjSequence::kMaxEntries) continue;
          ObjEntry e = ObjAttrWords::Decode(a0, a1, a2, out.tailVersion);
          e.sizeCode = SizeCode(e.sizeCode).Normalized().value;
          s[i] = e;
        }
        s.count = std::min<int>(entries, ObjSequence::kMaxEntries);
      }
      seenZtr = true;
    } else if (c.tag == "ANIM") {
      uint32_t count = 0;
      // Every animation takes at least five bytes, so a larger count cannot be real.
      if (!ReadVarInt(body, count) || count > body.Remaining() / 5) return DecodeResult::UnknownFormat;
      for (uint32_t i = 0; i < count; ++i) {
        // Animations beyond what a document holds are read and dropped, as frames are.
        AnimeData dropped;
        // Animations past kLargestAobAnimations are read into the local dropped one and discarded.
        if (i < kLargestAobAnimations && i >= out.animes.size()) out.animes.emplace_back();
        AnimeData& a = i < kLargestAobAnimations ? out.animes[i] : dropped;
        uint16_t x, y;
        uint32_t frames = 0;
        // Each frame takes 4 bytes, so a frame count larger than the remaining bytes divided by 4
        // is rejected.
        if (!body.U16(x) || !body.U16(y) || !ReadVarInt(body, frames) || frames > body.Remaining() / 4)
          return DecodeResult::UnknownFormat;
        a.offsetX = x;
        a.offsetY = y;
        a.frames.clear();
        for (uint32_t f = 0; f < frames; ++f) {
          uint16_t seq, duration;
          if (!body.U16(seq) || !body.U16(duration)) return DecodeResult::UnknownFormat;
          // Frames past 255 are dropped, and each duration is clamped (0 becomes 1, 500 becomes
          // 127).
          if (f < uint32_t(AnimeData::kMaxFrames)) a.frames.push_back({seq, AnimeData::ClampDuration(duration)});
        }
      }
      seenAnim = true;
    } else if (c.tag == "GRP ") {
      uint32_t count = 0;
      // Each sequence takes at least its count byte, so a count larger than the remaining bytes is
      // rejected.
      if (!ReadVarInt(body, count) || count > body.Remaining()) return DecodeResult::UnknownFormat;
      for (uint32_t n = 0; n < count; ++n) {
        uint8_t ignored;
        if (!body.U8(ignored)) return DecodeResult::UnknownFormat;
        // The entry counts come from "ZTR ". If "GRP " comes first, storedCounts is empty, so only
        // the count bytes are read and no groups are set.
        uint32_t entries = n < storedCounts.size() ? storedCounts[n] : 0;
        for (uint32_t i = 0; i < entries; ++i) {
          uint8_t g;
          if (!body.U8(g)) return DecodeResult::UnknownFormat;
          if (n < out.sequences.size() && i < uint32_t(ObjSequence::kMaxEntries))
            out.sequences[n][int(i)].group = int8_t(g);
        }
      }
      seenGrp = true;
    } else if (c.tag == "2DM ") {
      // A zero-length "2DM " leaves the mapping at its default. This chunk is optional, so it sets
      // no seen flag.
      if (c.length >= 1) out.mapping2D = file[c.offset] ? 1 : 0;
    } else if (c.tag == "LINK") {
      uint8_t ignored, length;
      std::string link;
      if (!body.U8(ignored) || !body.U8(length) || !body.Text(link, length)) return DecodeResult::UnknownFormat;
      // Longer links are cut to kMaxLinkLength.
      out.link = link.substr(0, CObjDoc::kMaxLinkLength);
      seenLink = true;
    } else if (c.tag == "VER ") {
      std::string text(reinterpret_cast<const char*>(file.data() + c.offset), c.length);
      int version = 0;
      // Text that does not start with "ZQ-AOB" leaves the version at 0.
      if (text.rfind("ZQ-AOB", 0) == 0) std::sscanf(text.c_str() + 6, "%i", &version);
      out.version = version;
      seenVer = true;
    } else if (c.tag == "END ") {
      reachedEnd = true;
    } else {
      known = false;
    }
    // An unknown tag ends the reading; the check below then decides whether the file is complete.
    if (!known) break;
    // Moves to the chunk's end however much of its body was read.
    r.Seek(c.offset + c.length);
  }

  // Each required chunk and "END " must appear, with at least one sequence.
  if (out.sequences.empty() || !seenZtr || !seenAnim || !seenGrp || !seenLink || !seenVer || !reachedEnd)
    return DecodeResult::UnknownFormat;
  // A "VER " number of 3 or more means a newer file, even when the tail marker said 01 or 02.
  if (out.version >= 3) return DecodeResult::NewerVersion;
  return DecodeResult::Ok;
}

bool CAobFile::Save(CObjDoc& doc, const std::string& path, const std::string& characterPath) {
  // The character path is converted by MakeStoredPath before it is encoded.
  std::string stored = MakeStoredPath(path, characterPath);
  Bytes bytes;
  if (!Encode(doc, stored, bytes)) {
    ShowMessage(Format("%s\n\nThe related character path is too long to be stored.", path.c_str()),
                MB_OK | MB_ICONERROR);
    return false;
  }
  std::string error;
  // On failure the document keeps its old path and modified flag.
  if (!WriteFileAtomic(path, bytes, &error)) {
    ShowMessage(Format("Cannot save the file %s.\n%s", path.c_str(), error.c_str()), MB_OK | MB_ICONERROR);
    return false;
  }
  std::string oldPath = doc.GetPathName();
  // Only a path that differs ignoring case counts as a rename.
  if (!PathEqualNoCase(path, oldPath)) {
    doc.SetPathName(path);
    doc.Services().documents->FileRenamed(oldPath, path);
  }
  // The saved link is the character path as given, not the stored form.
  doc.SetSavedLink(characterPath);
  doc.SetModifiedFlag(false);
  doc.MarkSaved();
  // Sends the title hint so the windows redraw their titles now that the modified flag is clear.
  doc.Notify(nullptr, kObjHintTitle);
  return true;
}

// The largest file read holds every sequence a document can have with the most entries a count
// byte gives, and the most animations a document keeps with the most frames each.
static_assert(kLargestAobFile >= (8 + 2 + size_t(CObjDoc::kMaxSequences) * (1 + 255 * 6)) +
                                     (8 + 3 + kLargestAobAnimations * (4 + 2 + AnimeData::kMaxFrames * 4)) +
                                     (8 + 2 + size_t(CObjDoc::kMaxSequences) * (1 + 255)) + 9 + (8 + 2 + 255) + 16 + 8);

bool CAobFile::Open(CObjDoc& doc, const std::string& path) {
  Bytes file;
  if (!ReadDocumentFile(path, file)) return false;
  Content content;
  // NotThisFormat and UnknownFormat are reported the same way.
  switch (Decode(file, content)) {
    case DecodeResult::Ok: break;
    case DecodeResult::NewerVersion: ReportNewerVersion(path); return false;
    case DecodeResult::NotThisFormat:
    case DecodeResult::UnknownFormat: ReportUnknownFormat(path); return false;
  }

  doc.AdoptLoaded(std::move(content.sequences), std::move(content.animes), content.mapping2D);
  std::string link = ResolveStoredPath(path, content.link);
  // Read before the link is applied. While it is true, the linked character document is not
  // opened.
  bool previewActive = doc.Services().preview->IgnoreDocumentProperties();
  // A link of 260 characters or more is still recorded as the saved link but is not set as the
  // live link.
  if (link.size() < 260) doc.SetLink(link);
  doc.SetSavedLink(link);
  doc.SetModifiedFlag(false);
  doc.SetPathName(path, false);
  // Undo is reset after loading, so the loaded contents cannot be undone.
  doc.ResetUndo();
  doc.DropAllPreviews();
  if (!previewActive && !link.empty()) doc.Services().characterDocuments->OpenCharacterDocument(link);
  // Listeners are told only once the path, link, flags and undo are all in place.
  doc.Services().obj->DocumentContentsChanged(doc);
  return true;
}

}  // namespace zq
