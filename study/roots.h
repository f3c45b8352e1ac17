// Zeros of a real function on an interval, by sampling, bracketing and
// refinement on Boost.Math: TOMS 748 where the function changes sign,
// Brent's minimum of |g| (or TOMS 748 on the derivative, when there is one)
// where it touches 0. Never fails: a zero it cannot bracket is left out, a
// search that reaches its limit says it stopped.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

// A function of x with its value where it has one; optionally also the
// same values at many x at once (block), which the search's samples use.
struct RealFunction {
  using Point = std::function<std::optional<double>(double)>;
  using Block = std::function<void(std::span<const double>, std::span<std::optional<double>>)>;
  Point point;
  Block block;

  RealFunction() = default;
  RealFunction(std::nullptr_t) {}
  template <typename F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, RealFunction> &&
           std::is_invocable_r_v<std::optional<double>, F&, double>) RealFunction(F f)
      : point(std::move(f)) {}
  RealFunction(Point p, Block b) : point(std::move(p)), block(std::move(b)) {}

  std::optional<double> operator()(double x) const { return point(x); }
  explicit operator bool() const { return static_cast<bool>(point); }
  // The values at every x of xs (out has the size of xs).
  void values(std::span<const double> xs, std::span<std::optional<double>> out) const;
};

inline constexpr int kStretchSamples = 3;

// |g| at a touching zero may be this far from 0 and still count as 0.
inline constexpr double kTouchingZero = 1e-12;

// A time after which searches stop where they are (and say they stopped).
struct Deadline {
  std::chrono::steady_clock::time_point at = std::chrono::steady_clock::time_point::max();
  bool passed() const { return std::chrono::steady_clock::now() > at; }
};

struct ZeroSearch {
  std::vector<double> zeros;  // increasing
  // Stretches [from, to] where g is 0 at kStretchSamples samples or more in
  // a row (a constant function's derivative): their points are not zeros.
  std::vector<std::pair<double, double>> stretches;
  bool stopped = false;     // the limit was reached, more may follow
  bool everywhere = false;  // g is 0 at every sample: no zeros are listed
};

// The zeros of g on [a, b], ends included, from samples + 1 equally spaced
// points. derivative, when given, locates the zeros where g touches 0
// exactly (as the zero of the derivative). A sign change across a point
// where g grows without bound is no zero. Past the deadline the search
// stops as at its limit.
ZeroSearch findZeros(const RealFunction& g, const RealFunction* derivative, double a, double b,
                     int samples, std::size_t limit, const Deadline& deadline = {});

// Between a point where has is true and one where it is false, the last
// point where it is true, to the resolution of doubles.
double lastWithValue(const std::function<bool(double)>& has, double inside, double outside);

// The simplest number within 1e-9 (relative to max(1, |x|)) of x: 0, or x
// rounded to the fewest significant digits (at most 6) that stay that
// close; x itself when none does.
double simplestNear(double x);
