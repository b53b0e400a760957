// Character document hot paths: a flood fill over a whole 4-bit bank, and the checkpoint that
// records a change of every character (65 bytes each) and refreshes the snapshot bank.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "chardata/CCharBank.h"
#include "charedit/CCadDoc.h"
#include "framework/CScriptedPlatform.h"

namespace {

void BM_FloodFillWholeBank(benchmark::State& state) {
  zq::CCharBank bank;
  bank.CreateBank(32, 32, 8, zq::kBankFourBit);
  int colour = 1;
  for (auto _ : state) {
    // Every round fills the whole bank with the other colour.
    zq::PixelRect r = bank.FloodFill(0, 0, 0, colour);
    benchmark::DoNotOptimize(r);
    colour ^= 3;
  }
  zq::bench::ReportRatio(state, size_t(bank.Width()) * size_t(bank.Height()));
}
BENCHMARK(BM_FloodFillWholeBank)->Unit(benchmark::kMicrosecond);

void BM_CheckpointAfterFullBankChange(benchmark::State& state) {
  zq::ScopedScriptedPlatform platform;
  zq::CCadDoc doc;
  doc.CreateNew(zq::kBankFourBit);
  for (auto _ : state) {
    state.PauseTiming();
    // The history grows without bound; start over now and then.
    if (doc.History().UndoCount() >= 256) doc.CreateNew(zq::kBankFourBit);
    doc.MarkDirty(0, 0, 31, 31);
    state.ResumeTiming();
    doc.Checkpoint();
  }
  zq::bench::ReportRatio(state, 32 * 32 * zq::CCharBank::kCellRecordSize);
}
BENCHMARK(BM_CheckpointAfterFullBankChange)->Unit(benchmark::kMicrosecond);

}  // namespace
