/*
 * Finds the end of the first request in a buffer. First keeps no state between calls: it starts
 * over on whatever bytes have been gathered, looks for the blank line, reads the headers for the
 * body's length and then checks that the whole body is there. Until then it answers Incomplete,
 * and ambiguous lengths are refused before any length is used.
 */
#include "http_framing.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace redeemserver {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Digits only: no sign, no list, no trailing text; none otherwise.
std::optional<size_t> LengthOf(std::string_view value) {
  // At most 18 digits, so the largest value, 10^18 - 1, fits a 64-bit size_t and the sum below
  // cannot overflow.
  if (value.empty() || value.size() > 18 ||
      !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  size_t length = 0;
  for (char c : value) length = length * 10 + static_cast<size_t>(c - '0');
  return length;
}

HttpFraming::Frame Refuse(int status, std::string reason) {
  HttpFraming::Frame frame;
  frame.kind = HttpFraming::Kind::Refused;
  frame.status = status;
  frame.reason = std::move(reason);
  return frame;
}

}  // namespace

HttpFraming::Frame HttpFraming::First(std::string_view buffered, size_t maxBody) {
  Frame frame;
  const size_t end = buffered.find("\r\n\r\n");
  if (end == std::string_view::npos) {
    // Refused without waiting for the blank line, or a head that never ends could grow the buffer
    // without limit.
    if (buffered.size() > kMaxHeadBytes) return Refuse(431, "the request's headers are too long");
    return frame;
  }
  if (end > kMaxHeadBytes) return Refuse(431, "the request's headers are too long");
  frame.headComplete = true;
  const size_t headBytes = end + 4;
  std::string_view head = buffered.substr(0, end);
  std::optional<std::string_view> length;
  bool transferEncoding = false;
  size_t at = head.find("\r\n");  // the request line is the server's to read
  while (at != std::string_view::npos) {
    const size_t start = at + 2;
    at = head.find("\r\n", start);
    // The last header has no line end left in `head`, so it runs to the end and `at`, now npos,
    // stops the loop.
    std::string_view line = head.substr(start, at == std::string_view::npos ? head.npos : at - start);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;  // a malformed header line: the server answers 400
    const std::string_view name = line.substr(0, colon);
    // A folded line or a blank before the colon hides a header from one reader and not another.
    if (name.empty() || name.find_first_of(" \t") != std::string_view::npos)
      return Refuse(400, "a malformed header line");
    const std::string_view value = Trimmed(line.substr(colon + 1));
    if (SameLetters(name, "Transfer-Encoding")) transferEncoding = true;
    if (SameLetters(name, "Expect") && SameLetters(value, "100-continue")) frame.expectsContinue = true;
    if (!SameLetters(name, "Content-Length")) continue;
    // Repeats are accepted when their text is equal; 5 and 05 count as conflicting.
    if (length && *length != value) return Refuse(400, "conflicting Content-Length headers");
    length = value;
  }
  // Decided after the loop because the two headers may come in either order.
  if (transferEncoding && length) return Refuse(400, "Content-Length together with Transfer-Encoding");
  if (transferEncoding) return Refuse(411, "send the body with a Content-Length");
  size_t bodyBytes = 0;
  if (length) {
    auto parsed = LengthOf(*length);
    if (!parsed) return Refuse(400, "a malformed Content-Length");
    if (*parsed > maxBody) return Refuse(413, "the body is too long");
    bodyBytes = *parsed;
  }
  // Still Incomplete, but headComplete and expectsContinue are already set for the caller. With a
  // head of 40 bytes and a body of 10, 50 bytes complete the request; further ones stay outside
  // `length`.
  if (buffered.size() < headBytes + bodyBytes) return frame;
  frame.kind = Kind::Complete;
  frame.length = headBytes + bodyBytes;
  return frame;
}

}  // namespace redeemserver
