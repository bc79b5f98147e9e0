#include "QNKBigNum.h"

#include <algorithm>

int32_t DigitCharToValue(char AChar) {
  if (AChar >= '0' && AChar <= '9') return AChar - '0';
  if (AChar >= 'A' && AChar <= 'Z') return AChar - 'A' + 10;
  if (AChar >= 'a' && AChar <= 'z') return AChar - 'a' + 36;
  return 0;
}

std::string DigitValueToChar(int32_t AValue) {
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  if (AValue < 0 || AValue > 61) return "";
  return std::string(1, kDigits[AValue]);
}

TBigNumber::TBigNumber(uint8_t ABase) : FBase(ABase) {}

TBigNumber::~TBigNumber() { FDigits.clear(); }

void TBigNumber::AddValue(int32_t AValue) {
  if (FDigits.empty()) {
    FDigits.push_back(AValue);
  } else {
    FDigits[0] = static_cast<int32_t>(static_cast<int64_t>(FDigits[0]) + AValue);
  }
  if (FAutoNormalize) Normalize();
}

void TBigNumber::AddDigits(const std::vector<int32_t>& ADigits) {
  if (FDigits.size() < ADigits.size()) FDigits.resize(ADigits.size(), 0);
  for (size_t k = 0; k < ADigits.size(); ++k)
    FDigits[k] = static_cast<int32_t>(static_cast<int64_t>(FDigits[k]) + ADigits[k]);
  if (FAutoNormalize) Normalize();
}

void TBigNumber::Multiply(int32_t AFactor) {
  if (!FAutoNormalize || FBase < 2) {
    for (auto& d : FDigits) d = static_cast<int32_t>(static_cast<int64_t>(d) * AFactor);
    return;
  }
  // Multiply and carry in one pass in 64 bits, so that no product can leave
  // the 32-bit range of a digit whatever the factor.
  int64_t carry = 0;
  for (size_t k = 0; k < FDigits.size(); ++k) {
    int64_t v = static_cast<int64_t>(FDigits[k]) * AFactor + carry;
    if (v >= FBase) {
      carry = v / FBase;
      v %= FBase;
    } else {
      carry = 0;
    }
    FDigits[k] = static_cast<int32_t>(v);
  }
  while (carry > 0) {
    FDigits.push_back(static_cast<int32_t>(carry % FBase));
    carry /= FBase;
  }
}

void TBigNumber::Normalize() {
  if (FBase < 2) return;
  // One upward pass: a digit at or above the base keeps its remainder and
  // hands the quotient to the next digit, appended when missing.
  int64_t carry = 0;
  for (size_t k = 0; k < FDigits.size(); ++k) {
    int64_t v = static_cast<int64_t>(FDigits[k]) + carry;
    if (v >= FBase) {
      carry = v / FBase;
      v %= FBase;
    } else {
      carry = 0;
    }
    FDigits[k] = static_cast<int32_t>(v);
  }
  while (carry > 0) {
    FDigits.push_back(static_cast<int32_t>(carry % FBase));
    carry /= FBase;
  }
}

std::string TBigNumber::GetText() const {
  if (FDigits.empty()) return "0";
  std::string s;
  s.reserve(FDigits.size());
  for (size_t k = FDigits.size(); k-- > 0;) s += DigitValueToChar(FDigits[k]);
  return s;
}

void TBigNumber::GetDigits(std::vector<int32_t>& ADigits) const { ADigits = FDigits; }

void TBigNumber::SetText(const std::string& AText, int32_t AFromBase) {
  if (AText.empty()) return;
  // A base outside 2..62 has no digit table; such a text adds nothing.
  if (AFromBase < 2 || AFromBase > 62) return;
  size_t b = 0, e = AText.size();
  while (b < e && static_cast<unsigned char>(AText[b]) < 33) ++b;
  while (e > b && static_cast<unsigned char>(AText[e - 1]) < 33) --e;
  std::string s = AText.substr(b, e - b);
  if (AFromBase <= 36) {
    for (auto& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (AFromBase == FBase) {
    std::vector<int32_t> digits(s.size());
    for (size_t i = 0; i < s.size(); ++i) digits[s.size() - 1 - i] = DigitCharToValue(s[i]);
    AddDigits(digits);
    return;
  }
  // The value is the sum of every character's value times AFromBase to the
  // power of its position from the right. It is built by Horner's scheme in a
  // number of our own base (quadratic in the length), then added.
  TBigNumber t(FBase);
  for (char c : s) {
    t.Multiply(AFromBase);
    int32_t v = DigitCharToValue(c);
    if (v != 0) t.AddValue(v);
  }
  std::vector<int32_t> digits;
  t.GetDigits(digits);
  while (!digits.empty() && digits.back() == 0) digits.pop_back();
  if (!digits.empty()) AddDigits(digits);
}

// A base outside 2..62 gives "": it has no digit table, and a base of 0 or 1
// would divide by zero while the digits are carried.
std::string ConvertBase(const std::string& AText, int32_t AFromBase, uint8_t AToBase) {
  if (AFromBase < 2 || AFromBase > 62 || AToBase < 2 || AToBase > 62) return "";
  TBigNumber n(AToBase);
  n.SetText(AText, AFromBase);
  return n.GetText();
}
