#include "fileio/faults.h"

#include <array>

namespace tw::faults {
namespace {
constexpr int kinds = 4;
std::array<int, kinds> seen{};
Op armedOp = Op::Create;
int armedAt = 0;
}  // namespace

void failNth(Op op, int n)
{
    seen = {};
    armedOp = op;
    armedAt = n;
}

void disarm()
{
    failNth(Op::Create, 0);
}

bool shouldFail(Op op)
{
    const int nth = ++seen[static_cast<int>(op)];
    return armedAt > 0 && op == armedOp && nth == armedAt;
}

int count(Op op)
{
    return seen[static_cast<int>(op)];
}

}  // namespace tw::faults
