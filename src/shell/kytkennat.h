#pragma once
// The shell's routines that the lower floors start through core's hooks.

// Registers every hook of core::hooks(); the program does it once at start-up, the tests after
// each reset.
void kytkeAlakerroksiin();
