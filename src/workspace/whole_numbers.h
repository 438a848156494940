#pragma once
// Quotients of whole numbers, computed exactly in whole numbers so that the
// same input gives the same result on every machine (a floating-point
// quotient can land just beside a whole number or a half and tip the cut or
// the rounding). Plain division of whole numbers cuts toward zero already.

namespace velumbra {

// n / d rounded to the nearest whole number, halves to the even neighbour.
// d must not be 0.
constexpr long long RoundQuotient(long long n, long long d)
{
  if (d < 0) {
    n = -n;
    d = -d;
  }
  // n = q * d + r with 0 <= r < d (the quotient taken toward minus infinity).
  long long q = n / d;
  long long r = n % d;
  if (r < 0) {
    q -= 1;
    r += d;
  }
  if (2 * r > d || (2 * r == d && q % 2 != 0)) q += 1;
  return q;
}

}  // namespace velumbra
