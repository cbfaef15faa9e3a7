#pragma once

#include <cstddef>
#include <random>
#include <vector>

// Every random decision of the pet goes through an Rng, so that tests can script them.
class Rng {
public:
    virtual ~Rng() = default;
    // A uniform real in [lo, hi].
    virtual double uniform(double lo, double hi) = 0;
    // A uniform integer in [lo, hi], both ends included.
    virtual int randint(int lo, int hi) = 0;
    // A uniform real in [0, 1).
    virtual double random() = 0;

    template <typename T> const T& choice(const std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(randint(0, static_cast<int>(items.size()) - 1))];
    }
};

class StdRng : public Rng {
public:
    StdRng();
    double uniform(double lo, double hi) override;
    int randint(int lo, int hi) override;
    double random() override;

private:
    std::mt19937_64 engine_;
};
