#pragma once
// Character images fetched for drawing OBJs, by character file path and character number.
// 16- and 256-colour images of one number are kept apart: the two modes read different
// characters of the same bank.
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace zq {

class CObjCharCache {
public:
  static constexpr int kNumbers = 1024;
  using Image = std::array<uint8_t, 64>;  // 8 x 8 pixel values, row by row

  // The images of one character file; looked up once per drawing.
  class File {
  public:
    const Image* Find(int number, bool eightBit) const {
      size_t i = Slot(number, eightBit);
      return m_present[i] ? &m_images[i] : nullptr;
    }
    void Store(int number, bool eightBit, const Image& image) {
      size_t i = Slot(number, eightBit);
      m_images[i] = image;
      m_present.set(i);
    }
    void Remove(int number) {
      if (number < 0 || number >= kNumbers) return;
      m_present.reset(Slot(number, false));
      m_present.reset(Slot(number, true));
    }

  private:
    static size_t Slot(int number, bool eightBit) { return size_t(number & (kNumbers - 1)) * 2 + (eightBit ? 1 : 0); }
    std::array<Image, kNumbers * 2> m_images{};
    std::bitset<kNumbers * 2> m_present;
  };

  // The file's images, made empty on first use.
  File& ForPath(const std::string& path);
  // Drops one character (both modes) of a file; paths compare without regard to case.
  void Remove(const std::string& path, int number);
  void RemoveFile(const std::string& path);
  void Clear() { m_files.clear(); }
  // The character files that have images here.
  std::vector<std::string> Paths() const;
  bool Empty() const { return m_files.empty(); }

private:
  std::unordered_map<std::string, std::unique_ptr<File>> m_files;
};

}  // namespace zq
