/*
 * Counts file layer operations by kind and, at the armed one, reports a failure or runs an action.
 */
#include "fileio/faults.h"

#include <array>

namespace tw::faults
{
namespace
{
// One counter per Op, indexed by its value: a new Op needs this raised.
constexpr int kinds = 7;
std::array<int, kinds> seen {};
Op armedOp = Op::Create;
int armedAt = 0;
std::function<void()> armedAction;
} // namespace

void failNth(Op op, int n)
{
    seen = {};
    armedOp = op;
    armedAt = n;
    armedAction = nullptr;
}

void actAt(Op op, int n, std::function<void()> action)
{
    failNth(op, n);
    armedAction = std::move(action);
}

void disarm()
{
    failNth(Op::Create, 0);
}

bool shouldFail(Op op)
{
    const int nth = ++seen[static_cast<size_t>(op)];
    if (armedAt == 0 || op != armedOp || nth != armedAt)
        return false;
    if (armedAction) {
        // Moved out before it runs, so the action may arm again without destroying itself.
        const auto action = std::move(armedAction);
        armedAction = nullptr;
        action();
        return false;
    }
    return op != Op::Replace && op != Op::Settle;
}

int count(Op op)
{
    return seen[static_cast<size_t>(op)];
}

} // namespace tw::faults
