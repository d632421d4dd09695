// Reads numbers and reports the first one far from the others.
#include <cmath>
#include <iostream>
#include <vector>

namespace stats {

// Mean and variance in one pass (Welford).
class Running {
 public:
  void add(double x) {
    n_++;
    double delta = x - mean_;
    mean_ += delta / n_;
    m2_ += delta * (x - mean_);
  }
  double variance() const {
    if (n_ < 2)
      return 0;
    return m2_ / (n_ - 1);
  }
  double mean() const { return mean_; }

 private:
  long n_ = 0;
  double mean_ = 0, m2_ = 0;
};

// The index of the first value more than k deviations from the mean, or -1.
long first_outlier(const std::vector<double>& v, const Running& r, double k) {
  double limit = k * std::sqrt(r.variance());
  for (std::size_t i = 0; i < v.size(); i++) {
    if (std::fabs(v[i] - r.mean()) > limit)
      return i;
  }
  return -1;
}

}  // namespace stats

int main() {
  stats::Running r;
  std::vector<double> v;
  double x;
  while (std::cin >> x) {
    v.push_back(x);
    r.add(x);
  }
  std::cout << stats::first_outlier(v, r, 3) << "\n";
}
