/*
 * Turns a picture into the bytes of a PNG file in memory and, if asked, stores them on disk.
 * Encode filters the rows, packs them with zlib and wraps the result in the signature and the
 * IHDR, IDAT and IEND chunks; Write saves what Encode returns. Failures are logged where they
 * arise and reach the caller as an empty vector or false.
 */
#include "platform/render/png_writer.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <fstream>

#include "platform/core/log.h"

namespace platform::render {
namespace {

constexpr size_t kPixelBytes = 4;

// Most significant byte first, the order PNG uses for lengths, dimensions and checksums.
void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// The length counts the data alone while the CRC covers type and data, so start is taken after the
// length has been written.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  PutBig32(out, static_cast<uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBig32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Picks whichever of left, above and upper left lies nearest to a + b - c. Ties go in that order,
// as a decoder must repeat the same choice. For a = 10, b = 20, c = 12 the estimate is 18, the
// distances are 8, 2 and 6, and b wins.
uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c;
  int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Row `row` filtered with PNG filter `type` (0 none, 1 sub, 2 up, 3 average, 4 Paeth) against the
// row above `prev` (zeros for the first row).
void FilterRow(uint8_t type, const uint8_t* row, const uint8_t* prev, size_t size, uint8_t* out) {
  for (size_t i = 0; i < size; ++i) {
    // The left neighbour is the same channel of the previous pixel, four bytes back; the first
    // pixel has none and uses 0.
    int a = i >= kPixelBytes ? row[i - kPixelBytes] : 0;
    int b = prev[i];
    int c = i >= kPixelBytes ? prev[i - kPixelBytes] : 0;
    int predicted = 0;
    switch (type) {
      case 1: predicted = a; break;
      case 2: predicted = b; break;
      case 3: predicted = (a + b) / 2; break;
      case 4: predicted = Paeth(a, b, c); break;
      default: break;
    }
    // The difference wraps modulo 256: 3 - 5 is stored as 254, and the decoder's addition wraps it
    // back to 3.
    out[i] = static_cast<uint8_t>(row[i] - predicted);
  }
}

// Sum of the residues read as signed bytes: the usual guess at which filter deflates best.
uint64_t Residue(const uint8_t* filtered, size_t size) {
  uint64_t sum = 0;
  // 254 stands for -2 and so counts as 2.
  for (size_t i = 0; i < size; ++i) sum += filtered[i] < 128 ? filtered[i] : 256 - filtered[i];
  return sum;
}

// Every row preceded by its filter byte, the filter chosen per row.
std::vector<uint8_t> FilteredRows(const RgbaImage& image) {
  const size_t stride = static_cast<size_t>(image.Width()) * kPixelBytes;
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(image.Height()) * (stride + 1));
  std::vector<uint8_t> zeros(stride, 0);
  std::array<std::vector<uint8_t>, 5> candidates;
  for (auto& c : candidates) c.resize(stride);
  for (int y = 0; y < image.Height(); ++y) {
    const uint8_t* row = image.At(0, y);
    const uint8_t* prev = y > 0 ? image.At(0, y - 1) : zeros.data();
    uint8_t best = 0;
    uint64_t bestResidue = UINT64_MAX;
    for (size_t t = 0; t < candidates.size(); ++t) {
      const auto type = static_cast<uint8_t>(t);
      FilterRow(type, row, prev, stride, candidates[type].data());
      uint64_t residue = Residue(candidates[type].data(), stride);
      // Strictly less, so on a tie the lower filter type stays.
      if (residue < bestResidue) best = type, bestResidue = residue;
    }
    out.push_back(best);
    out.insert(out.end(), candidates[best].begin(), candidates[best].end());
  }
  return out;
}

}  // namespace

std::vector<uint8_t> PngWriter::Encode(const RgbaImage& image) {
  if (image.Empty()) {
    Log::Error("png: nothing to encode (empty picture)");
    return {};
  }
  std::vector<uint8_t> raw = FilteredRows(image);
  // compressBound gives the worst case; compress2 then overwrites packedSize with the true length,
  // to which the buffer is cut.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  int status = compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                         Z_DEFAULT_COMPRESSION);
  if (status != Z_OK) {
    Log::Error("png: compression failed (zlib status " + std::to_string(status) + ")");
    return {};
  }
  packed.resize(packedSize);

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  PutBig32(header, static_cast<uint32_t>(image.Width()));
  PutBig32(header, static_cast<uint32_t>(image.Height()));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}

bool PngWriter::Write(const RgbaImage& image, const std::string& path) {
  if (image.Empty()) {
    Log::Error("png: nothing to write to " + path + " (empty picture)");
    return false;
  }
  std::vector<uint8_t> bytes = Encode(image);
  if (bytes.empty()) return false;  // Encode said why
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    Log::Error("png: cannot open " + path + " for writing");
    return false;
  }
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so a late failure such as a full disk shows in the state
  // tested next.
  file.close();
  if (!file) {
    Log::Error("png: writing " + path + " failed");
    return false;
  }
  return true;
}

}  // namespace platform::render
