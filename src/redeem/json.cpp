/*
 * Parses JSON text into JsonValue trees and writes such trees back as compact text. Reading walks
 * one cursor over the text by recursive descent: a Read method starts on the first character of
 * its construct and, on success, leaves the cursor just past it. The first failure is recorded
 * with its offset, and the false it returns unwinds the whole read, so the caller gets a none
 * value and not a partial tree. Writing recurses in the same way and appends to a single string.
 * Both directions count nesting against the same limit: the reader refuses what is deeper, the
 * writer puts null there.
 */
#include "redeem/json.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/core/decimal_text.h"
#include "redeem/number_text.h"
#include "redeem/utf8_text.h"

namespace JexNS {
namespace {

// Strict reader of RFC 8259 text. Recursion is bounded by kMaxDepth.
class Reader {
 public:
  // Keeps only a view, so the text must outlive the reader. A reader serves one document, since
  // the cursor and the error are not reset.
  explicit Reader(std::string_view text) : _text(text), _pos(0) {}

  bool ReadDocument(JsonValue& out) {
    SkipSpace();
    if (!ReadValue(out, 0)) return false;
    SkipSpace();
    if (_pos != _text.size()) return Fail("text after the value");
    return true;
  }

  const std::string& Error() const { return _error; }

 private:
  // Returns false so that callers can fail in one statement. Only the first message is kept. The
  // offset is the cursor's place, which is one past the offending character where that was already
  // consumed: `[1 2]` reports offset 4 for the 2 at offset 3.
  bool Fail(const char* what) {
    if (_error.empty()) _error = std::string(what) + " at offset " + std::to_string(_pos);
    return false;
  }

  void SkipSpace() {
    while (_pos < _text.size()) {
      char c = _text[_pos];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
      ++_pos;
    }
  }

  // `depth` is the number of containers already open. The outermost one gets 1, so 256 levels are
  // read and the 257th is refused. A character that starts no other kind goes to ReadNumber, which
  // reports it as unexpected.
  bool ReadValue(JsonValue& out, int depth) {
    if (_pos >= _text.size()) return Fail("unexpected end");
    switch (_text[_pos]) {
      case '{': return ReadMap(out, depth + 1);
      case '[': return ReadList(out, depth + 1);
      case '"': {
        std::string s;
        if (!ReadString(s)) return false;
        out = JsonValue(std::move(s));
        return true;
      }
      case 't': return ReadWord("true", JsonValue(true), out);
      case 'f': return ReadWord("false", JsonValue(false), out);
      case 'n': return ReadWord("null", JsonValue(), out);
      default: return ReadNumber(out);
    }
  }

  bool ReadWord(std::string_view word, JsonValue value, JsonValue& out) {
    if (_text.substr(_pos, word.size()) != word) return Fail("unknown word");
    _pos += word.size();
    out = std::move(value);
    return true;
  }

  bool ReadMap(JsonValue& out, int depth) {
    if (depth > Json::kMaxDepth) return Fail("nesting too deep");
    ++_pos;  // '{'
    JsonMap map;
    SkipSpace();
    // The empty object is handled here because the loop demands a key after a comma, which makes
    // `{"a":1,}` an error.
    if (_pos < _text.size() && _text[_pos] == '}') {
      ++_pos;
      out = JsonValue(std::move(map));
      return true;
    }
    while (true) {
      SkipSpace();
      if (_pos >= _text.size() || _text[_pos] != '"') return Fail("expected a key");
      std::string key;
      if (!ReadString(key)) return false;
      SkipSpace();
      if (_pos >= _text.size() || _text[_pos] != ':') return Fail("expected ':'");
      ++_pos;
      SkipSpace();
      JsonValue value;
      if (!ReadValue(value, depth)) return false;
      map.Set(std::move(key), std::move(value));
      SkipSpace();
      if (_pos >= _text.size()) return Fail("unterminated object");
      char c = _text[_pos++];
      if (c == '}') break;
      if (c != ',') return Fail("expected ',' or '}'");
    }
    out = JsonValue(std::move(map));
    return true;
  }

  bool ReadList(JsonValue& out, int depth) {
    if (depth > Json::kMaxDepth) return Fail("nesting too deep");
    ++_pos;  // '['
    JsonList list;
    SkipSpace();
    if (_pos < _text.size() && _text[_pos] == ']') {
      ++_pos;
      out = JsonValue(std::move(list));
      return true;
    }
    while (true) {
      SkipSpace();
      // The element is read in place. Nested lists fill their own local `list`, so the reference
      // to the last element stays valid during the recursion.
      list.emplace_back();
      if (!ReadValue(list.back(), depth)) return false;
      SkipSpace();
      if (_pos >= _text.size()) return Fail("unterminated array");
      char c = _text[_pos++];
      if (c == ']') break;
      if (c != ',') return Fail("expected ',' or ']'");
    }
    out = JsonValue(std::move(list));
    return true;
  }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // The cursor moves only after all four digits are good. For `00e9` the value goes 0, 0, 14, then
  // 14 * 16 + 9 = 233.
  bool ReadHex4(unsigned& out) {
    if (_pos + 4 > _text.size()) return Fail("short \\u escape");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      int d = HexDigit(_text[_pos + i]);
      if (d < 0) return Fail("bad \\u escape");
      out = out * 16 + static_cast<unsigned>(d);
    }
    _pos += 4;
    return true;
  }

  // Expects a code point that is no surrogate and at most 0x10FFFF, which ReadUnicodeEscape
  // ensures. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give E2 82 AC.
  static void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // \u escapes: a surrogate pair becomes one code point. A lone surrogate is not text: taking it
  // for U+FFFD would make different keys one.
  bool ReadUnicodeEscape(std::string& out) {
    unsigned cp = 0;
    if (!ReadHex4(cp)) return false;
    if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail("lone surrogate escape");
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (_pos + 1 >= _text.size() || _text[_pos] != '\\' || _text[_pos + 1] != 'u')
        return Fail("lone surrogate escape");
      _pos += 2;
      unsigned low = 0;
      if (!ReadHex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return Fail("lone surrogate escape");
      // Each half carries ten bits. D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600;
      // the largest pair gives 0x10FFFF.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, cp);
    return true;
  }

  // Serves both keys and string values. A run of plain characters is measured first and copied in
  // one piece, so the outer loop turns once for an escape and not once for a character.
  bool ReadString(std::string& out) {
    ++_pos;  // opening quote
    while (true) {
      size_t start = _pos;
      while (_pos < _text.size()) {
        unsigned char c = static_cast<unsigned char>(_text[_pos]);
        if (c == '"' || c == '\\' || c < 0x20) break;
        if (c < 0x80) {
          ++_pos;
          continue;
        }
        size_t length = Utf8Text::SequenceAt(_text, _pos);
        if (length == 0) return Fail("invalid UTF-8 in string");
        _pos += length;
      }
      out.append(_text.data() + start, _pos - start);
      if (_pos >= _text.size()) return Fail("unterminated string");
      char c = _text[_pos++];
      if (c == '"') return true;
      if (c != '\\') return Fail("control character in string");
      if (_pos >= _text.size()) return Fail("unterminated escape");
      char e = _text[_pos++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u':
          if (!ReadUnicodeEscape(out)) return false;
          break;
        default: return Fail("bad escape");
      }
    }
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // Integers without fraction or exponent become 64-bit integers; everything else (and an integer
  // too large for 64 bits) becomes a double.
  bool ReadNumber(JsonValue& out) {
    size_t start = _pos;
    if (_pos < _text.size() && _text[_pos] == '-') ++_pos;
    if (_pos >= _text.size() || !IsDigit(_text[_pos])) return Fail("unexpected character");
    // A leading zero stands alone: `012` ends here after the 0, and the caller then refuses the 1
    // that follows.
    if (_text[_pos] == '0') {
      ++_pos;
    } else {
      while (_pos < _text.size() && IsDigit(_text[_pos])) ++_pos;
    }
    bool integral = true;
    if (_pos < _text.size() && _text[_pos] == '.') {
      integral = false;
      ++_pos;
      if (_pos >= _text.size() || !IsDigit(_text[_pos])) return Fail("digit expected after '.'");
      while (_pos < _text.size() && IsDigit(_text[_pos])) ++_pos;
    }
    bool negativeExponent = false;
    if (_pos < _text.size() && (_text[_pos] == 'e' || _text[_pos] == 'E')) {
      integral = false;
      ++_pos;
      if (_pos < _text.size() && (_text[_pos] == '+' || _text[_pos] == '-'))
        negativeExponent = _text[_pos++] == '-';
      if (_pos >= _text.size() || !IsDigit(_text[_pos])) return Fail("digit expected in exponent");
      while (_pos < _text.size() && IsDigit(_text[_pos])) ++_pos;
    }
    const char* first = _text.data() + start;
    const char* last = _text.data() + _pos;
    if (integral) {
      int64_t value = 0;
      // 9223372036854775807 still fits; 9223372036854775808 does not and goes on to the double
      // below. `-0` becomes the integer 0 and loses its sign.
      auto [end, ec] = std::from_chars(first, last, value);
      if (ec == std::errc() && end == last) {
        out = JsonValue(value);
        return true;
      }
    }
    double value = 0;
    auto [end, ec] = platform::DecimalText::Read(first, last, value);
    // An out-of-range result behind a negative exponent is taken as too small and becomes a zero
    // that keeps its sign, so -1e-400 gives -0.0. Without a negative exponent, as in 1e400, it
    // falls to the failure below.
    if (ec == std::errc::result_out_of_range && negativeExponent) {
      value = (*first == '-') ? -0.0 : 0.0;
    } else if (ec != std::errc() || end != last) {
      return Fail("number out of range");
    }
    out = JsonValue(value);
    return true;
  }

  std::string_view _text;
  size_t _pos;
  std::string _error;
};

class Writer {
 public:
  std::string Take() { return std::move(_out); }

  void Write(const JsonValue& value, int depth);

 private:
  void WriteString(std::string_view s);
  void WriteEscape(unsigned unit) {
    static const char* hex = "0123456789abcdef";
    char buf[6] = {
        '\\', 'u', hex[(unit >> 12) & 0xF], hex[(unit >> 8) & 0xF], hex[(unit >> 4) & 0xF], hex[unit & 0xF]};
    _out.append(buf, 6);
  }
  // T stays float for a float, so the digits are the shortest for that type: 0.1f is written as
  // 0.1 and not as 0.10000000149011612.
  template <typename T>
  void WriteNumber(T v) {
    if (std::isfinite(v))
      NumberText::Append(_out, v);
    else
      _out += "null";  // JSON has no infinities
  }

  std::string _out;
};

void Writer::Write(const JsonValue& value, int depth) {
  // Bounds the recursion for trees the program built itself. The outermost value is at depth 0, so
  // the contents of 256 nested containers are still written, and a tree the reader accepted is
  // never cut.
  if (depth > Json::kMaxDepth) {
    _out += "null";
    return;
  }
  // The typed views are dereferenced unchecked. That holds because GetKind is the variant's index,
  // so Kind and the variant's alternatives must stay in the same order.
  switch (value.GetKind()) {
    case JsonValue::Kind::None: _out += "null"; break;
    case JsonValue::Kind::Bool: _out += *value.AsBool() ? "true" : "false"; break;
    case JsonValue::Kind::Int: _out += std::to_string(*value.AsInt()); break;
    case JsonValue::Kind::Float: WriteNumber(*value.AsFloat()); break;
    case JsonValue::Kind::Double: WriteNumber(*value.AsDouble()); break;
    case JsonValue::Kind::String: WriteString(*value.AsString()); break;
    case JsonValue::Kind::List: {
      _out += '[';
      bool first = true;
      for (const auto& item : *value.AsList()) {
        if (!first) _out += ',';
        first = false;
        Write(item, depth + 1);
      }
      _out += ']';
      break;
    }
    case JsonValue::Kind::Map: {
      _out += '{';
      bool first = true;
      for (const auto& [key, item] : *value.AsMap()) {
        if (!first) _out += ',';
        first = false;
        WriteString(key);
        _out += ':';
        Write(item, depth + 1);
      }
      _out += '}';
      break;
    }
  }
}

// Printable ASCII goes as it is; everything else as UTF-16 \u escapes. The reader never gives
// invalid UTF-8; such bytes in a string made by the program are written as U+FFFD.
void Writer::WriteString(std::string_view s) {
  _out += '"';
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 32 && c <= 126 && c != '"' && c != '\\') {
      size_t start = i;
      while (i < s.size()) {
        unsigned char d = static_cast<unsigned char>(s[i]);
        if (d < 32 || d > 126 || d == '"' || d == '\\') break;
        ++i;
      }
      _out.append(s.data() + start, i - start);
      continue;
    }
    switch (c) {
      case '"':
        _out += "\\\"";
        ++i;
        continue;
      case '\\':
        _out += "\\\\";
        ++i;
        continue;
      case '\b':
        _out += "\\b";
        ++i;
        continue;
      case '\f':
        _out += "\\f";
        ++i;
        continue;
      case '\n':
        _out += "\\n";
        ++i;
        continue;
      case '\r':
        _out += "\\r";
        ++i;
        continue;
      case '\t':
        _out += "\\t";
        ++i;
        continue;
      default: break;
    }
    char32_t cp = 0;
    size_t length = Utf8Text::SequenceAt(s, i, &cp);
    // One bad byte is replaced and the loop resumes at the next, so a three-byte sequence cut to
    // two bytes gives two replacement characters.
    if (length == 0) {
      cp = 0xFFFD;
      length = 1;
    }
    // An escape holds 16 bits, so a larger code point is split into a surrogate pair. 0x1F600
    // leaves 0xF600, whose upper bits make D83D and whose lower ten make DE00; ReadUnicodeEscape
    // joins them again.
    if (cp >= 0x10000) {
      WriteEscape(0xD800 + ((cp - 0x10000) >> 10));
      WriteEscape(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      WriteEscape(cp);
    }
    i += length;
  }
  _out += '"';
}

}  // namespace

// A none result can also mean that the text was `null`. Only `error` tells the two apart, which is
// why it is cleared on success.
JsonValue Json::Deserialize(std::string_view text, std::string* error) {
  if (text.size() > kMaxInputBytes) {
    if (error) *error = "input of " + std::to_string(text.size()) + " bytes is larger than the limit";
    return JsonValue();
  }
  Reader reader(text);
  JsonValue value;
  if (!reader.ReadDocument(value)) {
    if (error) *error = reader.Error();
    return JsonValue();
  }
  if (error) error->clear();
  return value;
}

std::string Json::Serialize(const JsonValue& value) {
  Writer writer;
  writer.Write(value, 0);
  return writer.Take();
}

}  // namespace JexNS
