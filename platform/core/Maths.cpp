#include "platform/core/Maths.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

// Only the exact functions of <cmath> are used here (sqrt, floor, frexp,
// ldexp, fabs, copysign and the classifications), which every library gets
// right to the bit. The series are written out with their coefficients so
// that no compiler or library picks another rounding.
namespace mamori::maths {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kPiLow = 1.2246467991473532e-16;  // pi - kPi
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kHalfPiLow = 6.123233995736766e-17;
constexpr double kTwoOverPi = 0.6366197723675814;
// pi/2 in three parts of 33 bits and less: k times either of the first two
// is exact for |k| < 2^20.
constexpr double kHalfPi1 = 1.5707963267341256;
constexpr double kHalfPi2 = 6.077100506303966e-11;
constexpr double kHalfPi3 = 2.0222662487959506e-21;
constexpr double kSixthPi = 0.5235987755982989;
constexpr double kTanTwelfthPi = 0.2679491924311227;
constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kSqrtHalf = 0.7071067811865476;
constexpr double kLn2 = 0.6931471805599453;
constexpr double kInvLn2 = 1.4426950408889634;
// Adding and taking away 1.5 * 2^52 rounds a double below 2^51 to a whole
// number (no compiler may fold it away without -ffast-math).
constexpr double kRoundingShift = 6755399441055744.0;
// The first 320 bits of 2/pi, for reducing huge arguments.
constexpr uint32_t kTwoOverPiBits[] = {0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599,
                                       0x3c439041, 0xfe5163ab, 0xdebbc561, 0xb7246e3a, 0x424dd2e0};

// 1/n!; n! itself is exact in double up to 18!.
constexpr double InvFactorial(int n) {
  double f = 1;
  for (int i = 2; i <= n; ++i) f *= i;
  return 1 / f;
}
// The series' coefficients, folded by the compiler (a constant division
// rounds the same everywhere), so that no division is left for run time.
constexpr double kExpCoefficients[] = {
    InvFactorial(12), InvFactorial(11), InvFactorial(10), InvFactorial(9), InvFactorial(8), InvFactorial(7),
    InvFactorial(6),  InvFactorial(5),  InvFactorial(4),  InvFactorial(3), InvFactorial(2), 1, 1};
// (-1)^k / (2k + 1) for atan, from k = 12 down to 1.
constexpr double kAtanCoefficients[] = {1.0 / 25,  -1.0 / 23, 1.0 / 21, -1.0 / 19, 1.0 / 17, -1.0 / 15,
                                        1.0 / 13,  -1.0 / 11, 1.0 / 9,  -1.0 / 7,  1.0 / 5,  -1.0 / 3};
// 1 / (2k + 1) for atanh, from k = 10 down to 0.
constexpr double kAtanhCoefficients[] = {1.0 / 21, 1.0 / 19, 1.0 / 17, 1.0 / 15, 1.0 / 13, 1.0 / 11,
                                         1.0 / 9,  1.0 / 7,  1.0 / 5,  1.0 / 3,  1};

// 2^k for a whole k in about [-1100, 1100], exactly, in two steps where one
// power would leave double's range.
double PowerOfTwo(int k) {
  auto bits = [](int e) {
    const uint64_t b = static_cast<uint64_t>(e + 1023) << 52;
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
  };
  if (k >= -1022 && k <= 1023) return bits(k);
  const int half = k / 2;
  return bits(half) * bits(k - half);
}

// 32 bits of 2/pi from bit `at` on (bit 0 is the first after the point; the
// ones before it are zeros).
uint32_t TwoOverPiBitsAt(int at) {
  if (at <= -32) return 0;
  if (at < 0) return kTwoOverPiBits[0] >> -at;
  const int word = at / 32, shift = at % 32;
  if (shift == 0) return kTwoOverPiBits[word];
  return (kTwoOverPiBits[word] << shift) | (kTwoOverPiBits[word + 1] >> (32 - shift));
}

// sin and cos of r, |r| <= pi/4 (a hair more is fine), by their Taylor series.
double SinKernel(double r) {
  if (r == 0) return r;  // keeps the sign of a zero
  const double z = r * r;
  const double p =
      -1.0 / 6 +
      z * (1.0 / 120 +
           z * (-1.0 / 5040 +
                z * (1.0 / 362880 + z * (-1.0 / 39916800 + z * (1.0 / 6227020800 + z * (-1.0 / 1307674368000))))));
  return r + r * z * p;
}
double CosKernel(double r) {
  const double z = r * r;
  const double p =
      1.0 / 24 +
      z * (-1.0 / 720 +
           z * (1.0 / 40320 +
                z * (-1.0 / 3628800 +
                     z * (1.0 / 479001600 + z * (-1.0 / 87178291200 + z * (1.0 / 20922789888000))))));
  return 1 - 0.5 * z + z * z * p;
}

// x = r + q pi/2 with |r| <= pi/4; returns r and the quadrant q mod 4.
double Reduce(float x, int& quadrant) {
  const double d = x;
  if (std::fabs(d) <= kHalfPi / 2) {
    quadrant = 0;
    return d;
  }
  if (std::fabs(d) < 524288.0) {  // 2^19: k below 2^20
    const double k = (d * kTwoOverPi + kRoundingShift) - kRoundingShift;
    quadrant = static_cast<int>(static_cast<int64_t>(k) & 3);
    return ((d - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  }
  // |x| = m 2^(e-24) with m a 24-bit integer: x 2/pi mod 4 needs only the
  // bits of 2/pi from e - 26 on (earlier ones give multiples of 4), 96 here.
  int e;
  const double frac = std::frexp(std::fabs(d), &e);
  const uint64_t m = static_cast<uint64_t>(std::ldexp(frac, 24));
  const int start = e - 24 - 2;
  const uint64_t w[3] = {TwoOverPiBitsAt(start), TwoOverPiBitsAt(start + 32), TwoOverPiBitsAt(start + 64)};
  // m * w mod 2^96, in 32-bit words r0 r1 r2; the value is that / 2^94.
  const uint64_t p2 = m * w[2];
  const uint64_t p1 = m * w[1] + (p2 >> 32);
  const uint64_t p0 = m * w[0] + (p1 >> 32);
  const uint32_t r0 = static_cast<uint32_t>(p0), r1 = static_cast<uint32_t>(p1), r2 = static_cast<uint32_t>(p2);
  int q = static_cast<int>(r0 >> 30);
  double f = std::ldexp(static_cast<double>(r0 & 0x3fffffffu), -30) + std::ldexp(static_cast<double>(r1), -62) +
             std::ldexp(static_cast<double>(r2), -94);
  if (f >= 0.5) {
    f -= 1;
    ++q;
  }
  double r = f * kHalfPi + f * kHalfPiLow;
  if (d < 0) {
    r = -r;
    q = -q;
  }
  quadrant = q & 3;
  return r;
}

// sin x from x = r + q pi/2: by quadrant, sin r, cos r, -sin r or -cos r.
double SinOf(double r, int q) {
  const double v = q & 1 ? CosKernel(r) : SinKernel(r);
  return q & 2 ? -v : v;
}
double CosOf(double r, int q) { return SinOf(r, q + 1); }

// atan of t in [0, 1]: near zero by its series, above tan(pi/12) moved down by pi/6.
double AtanUnit(double t) {
  double base = 0;
  if (t > kTanTwelfthPi) {
    t = (t * kSqrt3 - 1) / (kSqrt3 + t);
    base = kSixthPi;
  }
  const double z = t * t;
  double p = kAtanCoefficients[0];
  for (size_t k = 1; k < std::size(kAtanCoefficients); ++k) p = kAtanCoefficients[k] + z * p;
  return base + (t + t * z * p);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double Atan2Double(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  const double ay = std::fabs(y), ax = std::fabs(x);
  double a;
  if (std::isinf(ay) || std::isinf(ax)) {
    if (std::isinf(ay) && std::isinf(ax)) a = kHalfPi / 2;
    else a = std::isinf(ay) ? kHalfPi : 0;
  } else if (ay == 0) {
    a = 0;
  } else if (ay <= ax) {
    a = AtanUnit(ay / ax);
  } else {
    a = (kHalfPi - AtanUnit(ax / ay)) + kHalfPiLow;
  }
  if (std::signbit(x)) a = (kPi - a) + kPiLow;
  return std::copysign(a, y);
}

// 2^x for finite x in about [-1100, 1100].
double Exp2Double(double x) {
  const double k = (x + kRoundingShift) - kRoundingShift;
  const double z = (x - k) * kLn2;  // |z| <= ln2 / 2
  // The series to z^12/12!, its error below double's rounding, in pairs
  // and powers (Estrin's scheme) so that its multiplications overlap.
  const double* c = kExpCoefficients;  // c[12 - n] is 1/n!
  const double z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
  const double a0 = c[12] + c[11] * z, a1 = c[10] + c[9] * z, a2 = c[8] + c[7] * z, a3 = c[6] + c[5] * z;
  const double a4 = c[4] + c[3] * z, a5 = c[2] + c[1] * z;
  const double b0 = a0 + a1 * z2, b1 = a2 + a3 * z2, b2 = a4 + a5 * z2;
  const double p = (b0 + b1 * z4) + (b2 + c[0] * z4) * z8;
  return p * PowerOfTwo(static_cast<int>(k));
}

// log2 of a finite x > 0.
double Log2Double(double x) {
  int e;
  double m = std::frexp(x, &e);
  if (m < kSqrtHalf) {
    m *= 2;
    --e;
  }
  const double s = (m - 1) / (m + 1);  // ln m = 2 atanh s, |s| <= 0.172
  const double z = s * s;
  double p = kAtanhCoefficients[0];
  for (size_t k = 1; k < std::size(kAtanhCoefficients); ++k) p = kAtanhCoefficients[k] + z * p;
  return static_cast<double>(e) + 2 * s * p * kInvLn2;
}

bool IsOddWhole(double y) { return std::floor(y) == y && std::fabs(y) < 9007199254740992.0 && std::fmod(y, 2) != 0; }

}  // namespace

// A NaN made by arithmetic has a sign and payload that differ between
// machines; the one NaN given back here has the same bits everywhere.
float Sin(float x) {
  if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
  int q;
  const double r = Reduce(x, q);
  return static_cast<float>(SinOf(r, q));
}

float Cos(float x) {
  if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
  int q;
  const double r = Reduce(x, q);
  return static_cast<float>(CosOf(r, q));
}

void SinCos(float x, float& sin, float& cos) {
  if (!std::isfinite(x)) {
    sin = cos = std::numeric_limits<float>::quiet_NaN();
    return;
  }
  int q;
  const double r = Reduce(x, q);
  sin = static_cast<float>(SinOf(r, q));
  cos = static_cast<float>(CosOf(r, q));
}

float Atan2(float y, float x) { return static_cast<float>(Atan2Double(y, x)); }

float Asin(float x) {
  if (std::isnan(x) || std::fabs(x) > 1) return std::numeric_limits<float>::quiet_NaN();
  const double d = x;
  return static_cast<float>(Atan2Double(d, std::sqrt((1 - d) * (1 + d))));
}

float Exp2(float x) {
  if (std::isnan(x)) return std::numeric_limits<float>::quiet_NaN();
  if (x > 200) return std::numeric_limits<float>::infinity();
  if (x < -200) return 0;
  return static_cast<float>(Exp2Double(x));
}

float Log2(float x) {
  if (std::isnan(x) || x < 0) return std::numeric_limits<float>::quiet_NaN();
  if (x == 0) return -std::numeric_limits<float>::infinity();
  if (std::isinf(x)) return x;
  return static_cast<float>(Log2Double(x));
}

float Pow(float base, float exponent) {
  const double x = base, y = exponent;
  if (y == 0 || x == 1) return 1;
  if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
  const bool negative = std::signbit(x) && IsOddWhole(y);
  if (x == 0) {
    const double r = y > 0 ? 0.0 : std::numeric_limits<double>::infinity();
    return static_cast<float>(negative ? -r : r);
  }
  if (x < 0 && std::floor(y) != y && !std::isinf(y)) return std::numeric_limits<float>::quiet_NaN();
  const double ax = std::fabs(x);
  if (ax == 1) return negative ? -1 : 1;  // (-1)^whole and (-1)^(+-inf)
  double l;
  if (std::isinf(ax)) {
    l = y > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
  } else if (std::isinf(y)) {
    l = (ax > 1) == (y > 0) ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
  } else {
    l = y * Log2Double(ax);
  }
  double r;
  if (l > 1100) r = std::numeric_limits<double>::infinity();
  else if (l < -1100) r = 0;
  else r = Exp2Double(l);
  return static_cast<float>(negative ? -r : r);
}

float Hypot(float x, float y) {
  if (std::isinf(x) || std::isinf(y)) return std::numeric_limits<float>::infinity();
  if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
  const double a = x, b = y;
  return static_cast<float>(std::sqrt(a * a + b * b));
}

float Lerp(float a, float b, float t) {
  if ((a <= 0 && b >= 0) || (a >= 0 && b <= 0)) return t * b + (1 - t) * a;
  if (t == 1) return b;
  const float x = a + t * (b - a);
  if ((t > 1) == (b > a)) return b < x ? x : b;
  return x < b ? x : b;
}

}  // namespace mamori::maths
