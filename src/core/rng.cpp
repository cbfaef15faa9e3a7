#include "core/rng.h"

StdRng::StdRng() : engine_(std::random_device{}())
{
}

double StdRng::uniform(double lo, double hi)
{
    return lo + (hi - lo) * random();
}

int StdRng::randint(int lo, int hi)
{
    if (hi < lo)
        return lo;
    return std::uniform_int_distribution<int>(lo, hi)(engine_);
}

double StdRng::random()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
}
