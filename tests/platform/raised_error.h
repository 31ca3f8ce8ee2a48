#pragma once
// The run-time error an action raised, its number and its text, for tests that check both.
#include "platform/vb/error.h"

#include <functional>

// Number 0 when the action raised none.
inline vb::Error raisedBy(const std::function<void()>& action)
{
    try {
        action();
    } catch (const vb::Error& error) {
        return error;
    }
    return vb::Error(0, {});
}
