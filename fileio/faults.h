#pragma once

#include <functional>

// Test hook: makes exactly one chosen operation of the file layer fail, or
// runs a chosen action when it is reached, so that tests can show what each
// step of a command leaves behind when it breaks or when another program
// acts at that moment. It costs one counter check per operation and is inert
// unless armed.
namespace tw::faults
{

enum class Op {
    Create,
    Write,
    Flush,
    Rename,
    Replace, // reached just before a patched file replaces the old one; never fails
    Settle, // reached before each placed file lets go of what it replaced; never fails
    Lock, // a command lock: failing it is a file system that takes no lock (ENOLCK)
};

// Fail the n-th (1-based) operation of kind `op` from now on; 0 disarms.
void failNth(Op op, int n);
// Run `action` when the n-th operation of kind `op` is reached, before it
// runs; the operation itself then goes ahead.
void actAt(Op op, int n, std::function<void()> action);
void disarm();
// Called by the file layer before each operation; true means "fail it".
bool shouldFail(Op op);
// How many operations of each kind ran since the last arm or disarm, so a
// test can first count the steps of a command and then fail each in turn.
int count(Op op);

} // namespace tw::faults
